#pragma once
// The row records of the save: one per table, their properties named like its columns. A row is
// selected into its record by column name (SaveStore), so the order of the columns in the file
// does not matter; columns a record does not name are ignored.
#include <cstdint>
#include <string>

struct Lifes {
    static constexpr const char* kTable = "Lifes";
    std::int32_t id = 0;
    std::string Lifecount;
    std::string ToString() const;
    template <class F>
    static void Columns(F&& f) {
        f("id", &Lifes::id);
        f("Lifecount", &Lifes::Lifecount);
    }
};

struct Levels {
    static constexpr const char* kTable = "Levels";
    std::int32_t id = 0;
    std::string UnlockLevels;
    std::string ToString() const;
    template <class F>
    static void Columns(F&& f) {
        f("id", &Levels::id);
        f("UnlockLevels", &Levels::UnlockLevels);
    }
};

struct RatingController {
    static constexpr const char* kTable = "RatingController";
    std::int32_t id = 0;
    std::string Rated;
    std::string ToString() const;
    template <class F>
    static void Columns(F&& f) {
        f("id", &RatingController::id);
        f("Rated", &RatingController::Rated);
    }
};

struct LoadingBackground {
    static constexpr const char* kTable = "LoadingBackground";
    std::int32_t id = 0;
    std::string Image;
    std::string ToString() const;
    template <class F>
    static void Columns(F&& f) {
        f("id", &LoadingBackground::id);
        f("Image", &LoadingBackground::Image);
    }
};

struct Attack {
    static constexpr const char* kTable = "Attack";
    std::int32_t id = 0;
    std::string Pistol;
    std::string Rifle;
    std::string Power;
    std::string ToString() const;
    template <class F>
    static void Columns(F&& f) {
        f("id", &Attack::id);
        f("Pistol", &Attack::Pistol);
        f("Rifle", &Attack::Rifle);
        f("Power", &Attack::Power);
    }
};

/// SQLite's own table of AUTOINCREMENT counters; the game never reads it.
struct sqlite_sequence {
    static constexpr const char* kTable = "sqlite_sequence";
    std::string name;
    std::int32_t seq = 0;
    std::string ToString() const;
    template <class F>
    static void Columns(F&& f) {
        f("name", &sqlite_sequence::name);
        f("seq", &sqlite_sequence::seq);
    }
};
