#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "Platform/Async/ManualClock.h"
#include "tools/kitgallery/KitGallery.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace palvine;

// Usage: kitgallery [OUTPUT_FOLDER]   (default: kitgallery-out)
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("kitgallery-out");
    QDir().mkpath(folder);
    // Time moves only when the gallery says so: delayed reveals are drawn at once.
    auto clock = std::make_shared<ManualClock>();
    Clock::setShared(clock);
    ViewEnvironment& environment = ViewEnvironment::shared();
    environment.setDisplayScale(1);
    environment.setLocale(QStringLiteral("en"));

    const struct {
        AppearanceSetting appearance;
        const char* name;
    } schemes[] = {{AppearanceSetting::light, "light"}, {AppearanceSetting::dark, "dark"}};
    const struct {
        DynamicTypeSize size;
        const char* name;
    } sizes[] = {{DynamicTypeSize::large, "default"}, {DynamicTypeSize::accessibility5, "largest"}};

    int written = 0;
    for (const auto& scheme : schemes) {
        for (const auto& size : sizes) {
            environment.setAppearance(scheme.appearance);
            environment.setTypeSize(size.size);
            for (const KitGalleryPage& page : kitGalleryPages()) {
                QWidget* panel = page.build();
                panel->setAttribute(Qt::WA_DontShowOnScreen);
                panel->resize(page.width, 100);
                panel->show();
                QCoreApplication::processEvents();
                clock->advance(std::chrono::seconds(2));
                QCoreApplication::processEvents();
                const int height =
                    panel->hasHeightForWidth() ? panel->heightForWidth(page.width) : panel->sizeHint().height();
                panel->resize(page.width, std::max(height, panel->minimumSizeHint().height()));
                QCoreApplication::processEvents();
                QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(NativeCreationStyle::paper(environment.colorScheme()));
                panel->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                const QString path =
                    QDir(folder).filePath(QStringLiteral("%1-%2-%3.png")
                                              .arg(page.name, QLatin1String(scheme.name), QLatin1String(size.name)));
                image.save(path);
                ++written;
                delete panel;
            }
        }
    }
    std::printf("kitgallery: %d images in %s\n", written, qPrintable(folder));
    return 0;
}
