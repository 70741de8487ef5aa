/*
 * Folds the UTF-16 bytes of a text into one hash, eight bytes at a step, from a seed that includes
 * the byte length.
 */
#include "db/platform/TextHash.h"

#include <QtGlobal>

#include <cstring>

size_t TextHash::operator()(const QString &text) const noexcept {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    size_t left = static_cast<size_t>(text.size()) * sizeof(QChar);
    quint64 hash = 0x9e3779b97f4a7c15ULL ^ left;
    const auto mix = [&hash](quint64 word) {
        hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
        hash ^= hash >> 32;
    };
    for (; left >= 8; left -= 8, bytes += 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        mix(word);
    }
    // Takes the 0, 2, 4 or 6 bytes left over; the rest of the word stays zero.
    quint64 tail = 0;
    std::memcpy(&tail, bytes, left);
    mix(tail);
    return static_cast<size_t>(hash);
}
