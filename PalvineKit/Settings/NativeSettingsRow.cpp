#include "PalvineKit/Settings/NativeSettingsRow.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

namespace palvine {

namespace {

constexpr int spacing = 12;
constexpr int textSpacing = 4;
constexpr int minimumGap = 8;
constexpr int tileSize = 28;
constexpr int illustrationSize = 40;

// The small sand tile with a terracotta symbol that stands for some illustrations.
class SymbolTile : public QWidget {
public:
    SymbolTile(const QString& symbol, QWidget* parent) : QWidget(parent), m_symbol(symbol)
    {
        setObjectName(QStringLiteral("settings.row.tile"));
        setFixedSize(tileSize, tileSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        NativeShapes::fill(painter, QRectF(rect()), 7, NativeCreationStyle::sand(scheme));
        NativeSymbols::paint(painter, m_symbol, QRectF(7, 7, 14, 14), NativeCreationStyle::terracotta(scheme));
    }

private:
    QString m_symbol;
};

// The title as a button: the whole text column's width, at least a row high; draws only its focus.
class TitleButton : public QAbstractButton {
public:
    TitleButton(NativeText* label, QWidget* parent) : QAbstractButton(parent), m_label(label)
    {
        setText(label->text());
        setFocusPolicy(Qt::StrongFocus);
        label->setParent(this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    NativeText* label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int height = m_label->heightForWidth(width());
        m_label->setGeometry(0, (this->height() - height) / 2, width(), height);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeShapes::strokeInside(painter, QRectF(rect()), 8,
                                   NativeCreationStyle::warmRed(ViewEnvironment::values(this).scheme), 2);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    NativeText* m_label;
};

} // namespace

NativeSettingsRow::NativeSettingsRow(const QString& title, std::optional<QString> detail,
                                     std::optional<NativeIllustrationName> illustration, bool destructive,
                                     QWidget* trailing, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_action(std::move(action)), m_texts(new QWidget(this)), m_trailing(trailing)
{
    setAccessibleName(title);
    if (illustration) {
        const QString symbol = tileSymbol(*illustration);
        if (symbol.isEmpty())
            m_leading = new NativeIllustration(*illustration, illustrationSize, true, this);
        else
            m_leading = new SymbolTile(symbol, this);
    }
    // Titles with an action take the role's colour unless destructive; plain titles never do.
    const bool colored = m_action && !destructive;
    m_titleText = new NativeText(title, NativeTypography(NativeTextRole::body, colored, 14), m_texts);
    m_titleText->setObjectName(QStringLiteral("settings.row.title"));
    m_titleText->setWraps(true);
    if (!colored)
        m_titleText->setForeground([destructive](const NativeEnvironmentValues& env) {
            return destructive ? NativeCreationStyle::rust(env.scheme) : NativeCreationStyle::ink(env.scheme);
        });
    if (m_action) {
        m_titleButton = new TitleButton(m_titleText, m_texts);
        m_titleButton->setObjectName(QStringLiteral("settings.row.action"));
        connect(m_titleButton, &QAbstractButton::clicked, this, [this] {
            if (m_action)
                m_action();
        });
    }
    if (detail) {
        m_detail = new NativeText(*detail, NativeTypography(NativeTextRole::callout, true, 13), m_texts);
        m_detail->setObjectName(QStringLiteral("settings.row.detail"));
        m_detail->setWraps(true);
        m_detail->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_titleButton == nullptr)
        m_titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_texts->setAttribute(Qt::WA_TransparentForMouseEvents, m_titleButton == nullptr);
    if (m_trailing)
        m_trailing->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        updateGeometry();
        arrange();
    });
}

NativeSettingsRow* NativeSettingsRow::actionRow(const QString& title, bool destructive, std::function<void()> action,
                                                QWidget* parent)
{
    return new NativeSettingsRow(title, std::nullopt, std::nullopt, destructive, nullptr, std::move(action), parent);
}

NativeSettingsRow* NativeSettingsRow::navigationRow(const QString& title, std::optional<QString> detail,
                                                    std::optional<NativeIllustrationName> illustration, bool external,
                                                    QWidget* parent)
{
    auto* chevron = new NativeSymbolView(external ? QStringLiteral("arrow.up.right") : QStringLiteral("chevron.right"),
                                         13, QSizeF(16, 16));
    chevron->setObjectName(QStringLiteral("settings.row.chevron"));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new NativeSettingsRow(title, std::move(detail), illustration, false, chevron, {}, parent);
    const auto tint = [row, chevron] {
        chevron->setColor(NativeCreationStyle::mutedInk(ViewEnvironment::values(row).scheme));
    };
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, chevron, tint);
    tint();
    row->setCursor(Qt::PointingHandCursor);
    return row;
}

QString NativeSettingsRow::tileSymbol(NativeIllustrationName illustration)
{
    switch (illustration) {
    case NativeIllustrationName::account:
        return QStringLiteral("lock");
    case NativeIllustrationName::exportArt:
        return QStringLiteral("square.and.arrow.down");
    case NativeIllustrationName::reminders:
        return QStringLiteral("bell");
    case NativeIllustrationName::sound:
        return QStringLiteral("speaker.wave.2");
    default:
        return {};
    }
}

QSize NativeSettingsRow::trailingSize() const
{
    // Fixed-size controls without a layout have no size hint of their own.
    QSize hint = m_trailing->sizeHint();
    if (!hint.isValid())
        hint = m_trailing->minimumSize();
    return hint.expandedTo(m_trailing->minimumSize()).boundedTo(m_trailing->maximumSize());
}

int NativeSettingsRow::leadingWidth() const
{
    return m_leading ? m_leading->width() + spacing : 0;
}

int NativeSettingsRow::textsWidth() const
{
    int width = m_titleText->fontMetrics().horizontalAdvance(m_titleText->text());
    if (m_detail)
        width = std::max(width, m_detail->fontMetrics().horizontalAdvance(m_detail->text()));
    return width + 1;
}

int NativeSettingsRow::textsHeight(int width) const
{
    int height = m_titleText->heightForWidth(width);
    if (m_titleButton)
        height = std::max(height, minimumRowHeight);
    if (m_detail)
        height += textSpacing + m_detail->heightForWidth(width);
    return height;
}

bool NativeSettingsRow::fitsSideBySide(int width) const
{
    if (!m_trailing)
        return true;
    return textsWidth() + minimumGap + trailingSize().width() <= width - leadingWidth();
}

QSize NativeSettingsRow::sizeHint() const
{
    int width = leadingWidth() + textsWidth();
    if (m_trailing)
        width += spacing + trailingSize().width();
    return {width, heightForWidth(width)};
}

int NativeSettingsRow::heightForWidth(int width) const
{
    const int body = std::max(1, width - leadingWidth());
    const int leading = m_leading ? m_leading->height() : 0;
    if (!m_trailing)
        return std::max({minimumRowHeight, leading, textsHeight(body)});
    const QSize trailing = trailingSize();
    if (fitsSideBySide(width)) {
        const int texts = textsHeight(std::max(1, body - trailing.width() - spacing));
        return std::max({minimumRowHeight, leading, texts, trailing.height()});
    }
    return std::max({minimumRowHeight, leading, textsHeight(body) + spacing + trailing.height()});
}

void NativeSettingsRow::resizeEvent(QResizeEvent*)
{
    arrange();
}

void NativeSettingsRow::arrange()
{
    const int x = leadingWidth();
    if (m_leading)
        m_leading->move(0, (height() - m_leading->height()) / 2);
    const int body = std::max(1, width() - x);
    m_stacked = !fitsSideBySide(width());
    int textWidth = body;
    QSize trailing;
    if (m_trailing) {
        trailing = trailingSize();
        if (!m_stacked)
            textWidth = std::max(1, body - trailing.width() - spacing);
    }
    const int textHeight = textsHeight(textWidth);
    const int textTop = m_stacked ? 0 : (height() - textHeight) / 2;
    m_texts->setGeometry(x, textTop, textWidth, textHeight);
    int titleHeight = m_titleText->heightForWidth(textWidth);
    if (m_titleButton) {
        titleHeight = std::max(titleHeight, minimumRowHeight);
        m_titleButton->setGeometry(0, 0, textWidth, titleHeight);
    } else {
        m_titleText->setGeometry(0, 0, textWidth, titleHeight);
    }
    if (m_detail)
        m_detail->setGeometry(0, titleHeight + textSpacing, textWidth, m_detail->heightForWidth(textWidth));
    if (m_trailing) {
        if (m_stacked)
            m_trailing->setGeometry(x, textHeight + spacing, trailing.width(), trailing.height());
        else
            m_trailing->setGeometry(width() - trailing.width(), (height() - trailing.height()) / 2, trailing.width(),
                                    trailing.height());
    }
}

void NativeSettingsRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace palvine
