/*
 * The Put functions append little-endian values to a byte vector, Chunk puts a tag and a size
 * before a body, and Riff joins finished chunks under the outer header. Each size comes from bytes
 * already built, so a file is put together from the inside out. Arguments go in as given, which
 * lets a test describe a broken file as easily as a good one.
 */
#pragma once
// Builds WAV files byte by byte for decoder and loader tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tvtest {

using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>(v >> 8 & 0xFF));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

// UINT32_MAX means "declare the real size"; another value goes into the header unchanged while the
// body stays as it is.
inline Bytes Chunk(const char* tag, const Bytes& body, std::uint32_t declaredSize = UINT32_MAX) {
    Bytes b;
    PutTag(b, tag);
    Put32(b, declaredSize == UINT32_MAX ? static_cast<std::uint32_t>(body.size()) : declaredSize);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks are padded to even length, and the pad byte is not counted in the size: a 3-byte
    // body declares 3 but takes 12 bytes with its header.
    if (body.size() & 1) b.push_back(0);
    return b;
}

/// A format chunk body; `extensible` writes the 40-byte form with `format` as its sub-format.
inline Bytes Format(unsigned format, unsigned channels, std::uint32_t rate, unsigned bits, bool extensible = false) {
    Bytes b;
    Put16(b, extensible ? 0xFFFE : format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    if (extensible) {
        // The extension that follows is 2 + 4 + 2 + 14 = 22 bytes, which with the 16 before it and
        // this size field makes 40.
        Put16(b, 22);
        Put16(b, bits);
        Put32(b, 0);
        Put16(b, format);
        const unsigned char rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), rest, rest + 14);
    }
    return b;
}

inline Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    PutTag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

/// Mono 16-bit PCM at `rate` Hz holding `samples`.
inline Bytes Wav16(const std::vector<std::int16_t>& samples, std::uint32_t rate = 22050) {
    Bytes data;
    for (std::int16_t s : samples) Put16(data, static_cast<std::uint16_t>(s));
    return Riff({Chunk("fmt ", Format(1, 1, rate, 16)), Chunk("data", data)});
}

}  // namespace tvtest
