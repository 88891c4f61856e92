#pragma once

#include "PalvineKit/ViewKit/NativeIllustration.h"

#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;

namespace palvine {

class NativeText;

// The row of settings screens: an optional leading mark, the title with an optional detail, and the
// caller's trailing control. Texts and trailing control stand side by side when they fit, else the
// control goes under the texts. With an action the title becomes a button that runs it.
class NativeSettingsRow : public QWidget {
    Q_OBJECT
public:
    NativeSettingsRow(const QString& title, std::optional<QString> detail = std::nullopt,
                      std::optional<NativeIllustrationName> illustration = std::nullopt, bool destructive = false,
                      QWidget* trailing = nullptr, std::function<void()> action = {}, QWidget* parent = nullptr);
    // The action row: a title button and nothing after it.
    static NativeSettingsRow* actionRow(const QString& title, bool destructive, std::function<void()> action,
                                        QWidget* parent = nullptr);
    // The navigation row: a chevron after the texts, or an outward arrow when `external`.
    static NativeSettingsRow* navigationRow(const QString& title, std::optional<QString> detail = std::nullopt,
                                            std::optional<NativeIllustrationName> illustration = std::nullopt,
                                            bool external = false, QWidget* parent = nullptr);

    // The symbol of the small tile that stands for an illustration; empty for a full illustration tile.
    static QString tileSymbol(NativeIllustrationName illustration);

    NativeText* titleText() const { return m_titleText; }
    QAbstractButton* titleButton() const { return m_titleButton; }
    NativeText* detailText() const { return m_detail; }
    QWidget* trailing() const { return m_trailing; }
    // Whether the trailing control stands under the texts now.
    bool stacked() const { return m_stacked; }

    static constexpr int minimumRowHeight = 40;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // The row was clicked anywhere; rows wrapped in a link react to it.
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int leadingWidth() const;
    QSize trailingSize() const;
    int textsWidth() const;
    int textsHeight(int width) const;
    bool fitsSideBySide(int width) const;
    void arrange();

    std::function<void()> m_action;
    QWidget* m_leading = nullptr;
    QWidget* m_texts;
    NativeText* m_titleText = nullptr;
    QAbstractButton* m_titleButton = nullptr;
    NativeText* m_detail = nullptr;
    QWidget* m_trailing;
    bool m_stacked = false;
};

} // namespace palvine
