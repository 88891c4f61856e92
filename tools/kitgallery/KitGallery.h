#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace palvine {

// The gallery's pages: each builds one panel of components; the program renders every page in each
// appearance and type size.
struct KitGalleryPage {
    QString name;
    int width;
    std::function<QWidget*()> build;
};

QList<KitGalleryPage> kitGalleryPages();

} // namespace palvine
