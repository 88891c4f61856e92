#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace palvine {

// The process-wide memory cache of decoded service pictures: at most 300, keyed by the media account,
// "|" and the reference, so pictures of other services or users never mix. Main thread only.
class NativePictureCache {
public:
    NativePictureCache() = delete;
    static constexpr int limit = 300;
    static QString key(const QString& account, const QString& reference);
    static std::optional<QImage> find(const QString& key);
    static void insert(const QString& key, const QImage& picture);
    static int size();
    static void clear();
};

} // namespace palvine
