#include "PalvineKit/Chat/NativeStageExchange.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace palvine {

namespace {

QFont systemFont(double points, QFont::Weight weight, const QWidget* widget)
{
    return NativeFonts::systemFont(points, weight, NativeFontDesign::standard, ViewEnvironment::values(widget).locale);
}

// A capsule of the canvas colour behind the user's line.
class UserCapsule : public QWidget {
public:
    UserCapsule() { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = std::min(width(), height()) / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

// The reply bubble: large corners but the lower leading one, filled with the card colour.
class ReplyBubble : public QWidget {
public:
    ReplyBubble(double large, double small) : m_large(large), m_small(small) { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRectF r(rect());
        QPainterPath path;
        path.moveTo(r.left() + m_large, r.top());
        path.lineTo(r.right() - m_large, r.top());
        path.quadTo(r.right(), r.top(), r.right(), r.top() + m_large);
        path.lineTo(r.right(), r.bottom() - m_large);
        path.quadTo(r.right(), r.bottom(), r.right() - m_large, r.bottom());
        path.lineTo(r.left() + m_small, r.bottom());
        path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - m_small);
        path.lineTo(r.left(), r.top() + m_large);
        path.quadTo(r.left(), r.top(), r.left() + m_large, r.top());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, NativeCreationStyle::card(ViewEnvironment::values(this).scheme));
    }

private:
    double m_large;
    double m_small;
};

// Plain, selectable text in two colours within one layout, sized to its content. The colours follow
// the environment's scheme at paint time.
class RevealText : public QTextEdit {
public:
    RevealText(const QString& revealed, const QString& rest, const QFont& font, double lineSpacing, double restOpacity)
        : m_revealedLength(revealed.size()), m_restOpacity(restOpacity)
    {
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setCursorWidth(0);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("background: transparent"));
        document()->setDocumentMargin(0);
        document()->setDefaultFont(font);
        QTextCursor cursor(document());
        QTextBlockFormat block;
        block.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
        cursor.setBlockFormat(block);
        cursor.insertText(revealed + rest);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ViewEnvironment::track(this);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        std::unique_ptr<QTextDocument> measuring(document()->clone());
        measuring->setTextWidth(width);
        return int(std::ceil(measuring->size().height()));
    }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        colour(ViewEnvironment::values(this).scheme);
        QTextEdit::paintEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTextEdit::resizeEvent(event);
        const int wanted = heightForWidth(width());
        if (height() != wanted)
            setFixedHeight(wanted);
    }

private:
    void colour(ColorScheme scheme)
    {
        if (m_scheme == scheme)
            return;
        m_scheme = scheme;
        QTextCursor cursor(document());
        QTextCharFormat shown;
        shown.setForeground(NativeCreationStyle::ink(scheme));
        cursor.setPosition(0);
        cursor.setPosition(int(m_revealedLength), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(shown);
        QColor muted = NativeCreationStyle::mutedInk(scheme);
        muted.setAlphaF(muted.alphaF() * m_restOpacity);
        QTextCharFormat waiting;
        waiting.setForeground(muted);
        cursor.setPosition(int(m_revealedLength));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(waiting);
    }

    qsizetype m_revealedLength;
    double m_restOpacity;
    std::optional<ColorScheme> m_scheme;
};

NativeText* mutedText(const QString& text, double points, QFont::Weight weight, double opacity = 1.0)
{
    auto* label = new NativeText(text, NativeTypography(NativeTextRole::body, false, points, weight));
    label->setTextFormat(Qt::PlainText);
    label->setWraps(true);
    label->setForeground([opacity](const NativeEnvironmentValues& env) {
        QColor color = NativeCreationStyle::mutedInk(env.scheme);
        color.setAlphaF(color.alphaF() * opacity);
        return color;
    });
    return label;
}

} // namespace

std::pair<QString, QString> NativeStageExchange::revealSplit(const QString& text, std::optional<double> progress)
{
    if (!progress)
        return {text, QString()};
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        ends.append(finder.position());
    const double fraction = std::isfinite(*progress) ? std::clamp(*progress, 0.0, 1.0) : 0.0;
    const auto count = qsizetype(std::floor(fraction * double(ends.size()) + 0.5));
    const qsizetype cut = count == 0 ? 0 : ends.at(count - 1);
    return {text.left(cut), text.mid(cut)};
}

NativeStageExchange::NativeStageExchange(std::optional<QString> userLine, std::optional<QString> text, bool thinking,
                                         std::optional<double> progress, std::optional<QString> hint, QWidget* cards,
                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("room.exchange"));
    setMaximumWidth(m_style.maximumWidth);
    ViewEnvironment::track(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_style.spacing);

    if (userLine && !userLine->isEmpty()) {
        auto* capsule = new UserCapsule;
        capsule->setObjectName(QStringLiteral("room.exchange.userCapsule"));
        auto* padding = new QVBoxLayout(capsule);
        padding->setContentsMargins(m_style.userPaddingH, m_style.userPaddingV, m_style.userPaddingH,
                                    m_style.userPaddingV);
        auto* line = mutedText(*userLine, m_style.userPoints, QFont::Medium);
        line->setObjectName(QStringLiteral("room.exchange.user"));
        line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2);
        line->setAccessibleName(NativeCopy::text("shell.you") + QStringLiteral(": ") + *userLine);
        padding->addWidget(line);
        column->addWidget(capsule, 0, Qt::AlignLeft);
    }

    auto* bubble = new ReplyBubble(m_style.largeRadius, m_style.smallRadius);
    bubble->setObjectName(QStringLiteral("room.exchange.bubble"));
    auto* shadow = new QGraphicsDropShadowEffect(bubble);
    shadow->setColor(withOpacity(NativeCreationStyle::shadowInk(), 0.12)); // 0.12 of black
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 8);
    bubble->setGraphicsEffect(shadow);
    auto* inside = new QVBoxLayout(bubble);
    inside->setContentsMargins(m_style.bubblePaddingH, m_style.bubblePaddingV, m_style.bubblePaddingH,
                               m_style.bubblePaddingV);
    inside->setSpacing(m_style.spacing);
    const bool showsText = text && !text->isEmpty() && !thinking;
    if (showsText) {
        const auto [revealed, rest] = revealSplit(*text, progress);
        auto* reply = new RevealText(revealed, rest, systemFont(m_style.replyPoints, QFont::Normal, this),
                                     m_style.lineSpacing, m_style.restOpacity);
        reply->setObjectName(QStringLiteral("room.exchange.text"));
        inside->addWidget(reply);
    } else {
        // The typing dots belong to the chat thread's views; until they are here, a quiet row of dots
        // holds their place with the same height, label and resting opacity.
        auto* typing = mutedText(QStringLiteral("\u2022\u2022\u2022"), m_style.replyPoints, QFont::Bold,
                                 ViewEnvironment::values(this).reduceMotion ? m_style.restingDotsOpacity : 1.0);
        typing->setObjectName(QStringLiteral("room.exchange.typing"));
        typing->setFixedHeight(m_style.typingHeight);
        typing->setAccessibleName(NativeCopy::text("native.loading"));
        inside->addWidget(typing);
    }
    if (hint && !thinking) {
        auto* hintText = mutedText(*hint, m_style.hintPoints, QFont::Normal);
        hintText->setObjectName(QStringLiteral("room.exchange.hint"));
        inside->addWidget(hintText);
    }
    if (cards)
        inside->addWidget(cards);
    column->addWidget(bubble);
    column->addStretch(1);
}

} // namespace palvine
