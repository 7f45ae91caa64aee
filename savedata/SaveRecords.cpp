/*
 * Renders each save record as one bracketed line, table name first and then its columns as
 * name=value. Text columns are appended just as the record holds them, so a row fresh from
 * SaveStore::SelectRow shows the encoded text and not the number behind it.
 */
#include "savedata/SaveRecords.h"

#include <string>

std::string Lifes::ToString() const {
    return "[Lifes: id=" + std::to_string(id) + ", Lifecount=" + Lifecount + "]";
}

std::string Levels::ToString() const {
    return "[Levels: id=" + std::to_string(id) + ", UnlockLevels=" + UnlockLevels + "]";
}

std::string RatingController::ToString() const {
    return "[RatingController: id=" + std::to_string(id) + ",Rated=" + Rated + "]";
}

std::string LoadingBackground::ToString() const {
    return "[LoadingBackground: id=" + std::to_string(id) + ", Image=" + Image + "]";
}

std::string Attack::ToString() const {
    return "[Attack: id=" + std::to_string(id) + ", Pistol=" + Pistol + ", Rifle=" + Rifle + ", Power=" + Power + "]";
}

std::string sqlite_sequence::ToString() const {
    return "[sqlite_sequence: name=" + name + ", seq=" + std::to_string(seq) + "]";
}
