#pragma once

#include <QString>

#include <cstddef>
#include <cstring>

// A hash for the long texts the service's caches are keyed by (statement shapes and forms, the jobs'
// column lists: hundreds of characters, looked up once a statement): eight bytes at a step. The
// texts are the service's own, statements with their values taken out, so no one can choose them
// to collide.
struct TextHash {
    size_t operator()(const QString &text) const noexcept;
};

// Equality of texts compared as bytes, for these and for other texts compared once a value: Qt's
// comparison goes character by character.
struct TextEqual {
    // Inline: most comparisons end at the sizes.
    bool operator()(const QString &a, const QString &b) const noexcept {
        return a.size() == b.size() &&
               std::memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size()) * sizeof(QChar)) == 0;
    }
};
