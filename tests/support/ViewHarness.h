#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace palvine::test {

// The one fixture of view tests: scale 1, the kit's fonts, the standard environment (light, standard
// contrast, type size large, English) restored before and after each test; widgets are found by
// objectName, rendered offscreen and read pixel by pixel.
class ViewHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows `widget` offscreen at `size` (its size hint when empty) and lets layouts settle.
    static void show(QWidget* widget, QSize size = {});
    // Processes pending events so layouts and repaints settle.
    static void settle();
    // The widget below `root` with this objectName (root itself included); fails the test when absent.
    template <typename T = QWidget> static T* find(QWidget* root, const QString& name)
    {
        T* found = root->objectName() == name ? qobject_cast<T*>(root) : root->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << "no widget named " << name.toStdString();
        return found;
    }
    // The widget rendered at scale 1.
    static QImage render(QWidget* widget);
    // The colour at `point` of `widget` rendered.
    static QColor pixel(QWidget* widget, QPoint point);
    // Clicks the centre of `widget` with the left button.
    static void click(QWidget* widget);
    // Saves the rendering in light and dark under PALVINE_SCREENSHOTS when it names a folder.
    static QString save(QWidget* widget, const QString& name);
};

// True when the two colours differ by at most `tolerance` in every channel.
bool near(const QColor& a, const QColor& b, int tolerance = 3);

} // namespace palvine::test
