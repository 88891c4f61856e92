#include "tests/support/ViewHarness.h"

#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTest>

namespace palvine::test {

namespace {

void resetEnvironment()
{
    ViewEnvironment& environment = ViewEnvironment::shared();
    environment.reset();
    environment.setDisplayScale(1);
    environment.setLocale(QStringLiteral("en"));
}

} // namespace

void ViewHarness::SetUp()
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    resetEnvironment();
}

void ViewHarness::TearDown()
{
    resetEnvironment();
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    settle();
}

void ViewHarness::show(QWidget* widget, QSize size)
{
    widget->setAttribute(Qt::WA_DontShowOnScreen, false);
    if (size.isEmpty()) {
        widget->adjustSize();
    } else {
        widget->resize(size);
    }
    widget->show();
    settle();
}

void ViewHarness::settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QImage ViewHarness::render(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    // Without the window background, so a view's own translucency can be read.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor ViewHarness::pixel(QWidget* widget, QPoint point)
{
    return render(widget).pixelColor(point);
}

void ViewHarness::click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    settle();
}

QString ViewHarness::save(QWidget* widget, const QString& name)
{
    // Only when PALVINE_SCREENSHOTS names a folder: the view in light and in dark, for looking at it.
    const QString folder = qEnvironmentVariable("PALVINE_SCREENSHOTS");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    ViewEnvironment& environment = ViewEnvironment::shared();
    const AppearanceSetting before = environment.appearance();
    for (const auto& [appearance, suffix] :
         {std::pair(AppearanceSetting::light, "-light.png"), std::pair(AppearanceSetting::dark, "-dark.png")}) {
        environment.setAppearance(appearance);
        settle();
        render(widget).save(QDir(folder).filePath(name + QLatin1String(suffix)));
    }
    environment.setAppearance(before);
    settle();
    return QDir(folder).filePath(name + QStringLiteral("-light.png"));
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace palvine::test
