#include "PalvineKit/Props/NativePictureCache.h"

#include <QCache>

namespace palvine {

namespace {

QCache<QString, QImage>& cache()
{
    static QCache<QString, QImage> pictures(NativePictureCache::limit);
    return pictures;
}

} // namespace

QString NativePictureCache::key(const QString& account, const QString& reference)
{
    return account + u'|' + reference;
}

std::optional<QImage> NativePictureCache::find(const QString& key)
{
    if (const QImage* picture = cache().object(key))
        return *picture;
    return std::nullopt;
}

void NativePictureCache::insert(const QString& key, const QImage& picture)
{
    cache().insert(key, new QImage(picture), 1);
}

int NativePictureCache::size()
{
    return int(cache().size());
}

void NativePictureCache::clear()
{
    cache().clear();
}

} // namespace palvine
