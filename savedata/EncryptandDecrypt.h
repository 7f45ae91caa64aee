#pragma once
// The codec of every value in the save: the text as 7-bit ASCII bytes, written as standard
// Base64. It only keeps the stored values from being plain digits; it protects nothing.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

class EncryptandDecrypt : public tv::Component {
public:
    /// Base64 of the text's ASCII bytes; each character outside 7-bit ASCII (a UTF-8 code point,
    /// or a byte that is not valid UTF-8) is stored as "?".
    std::string EnryptString(std::string_view strEncrypted) const;
    /// The text behind standard Base64, with white space around it (any of Unicode's, in UTF-8,
    /// and the byte-order mark) and ASCII blanks and line breaks inside skipped; the empty string
    /// when the text is not valid Base64. Bytes above 127 read as "?".
    std::string DecryptString(std::string_view encrString) const;
};
