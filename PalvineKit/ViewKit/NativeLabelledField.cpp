#include "PalvineKit/ViewKit/NativeLabelledField.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

NativeTextInput::NativeTextInput(const QString& placeholder, NativeInputStyle style, QWidget* parent)
    : QWidget(parent), m_style(style), m_edit(new QLineEdit(this))
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    const int h = static_cast<int>(style.horizontalPadding);
    const int v = static_cast<int>(style.verticalPadding);
    row->setContentsMargins(h, v, h, v);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    setMinimumHeight(static_cast<int>(style.minimumHeight));
    setFocusProxy(m_edit);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeTextInput::applyEnvironment);
    applyEnvironment();
}

void NativeTextInput::setTrailing(QWidget* widget)
{
    m_trailing = widget;
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->addWidget(widget);
    // The reveal button reaches the trailing edge.
    QMargins m = row->contentsMargins();
    m.setRight(0);
    m.setTop(0);
    m.setBottom(0);
    row->setContentsMargins(m);
}

bool NativeTextInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return false;
}

void NativeTextInput::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const NativeTypography typography(NativeTextRole::body, true);
    m_edit->setFont(typography.font(env));
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Text, NativeCreationStyle::ink(env.scheme));
    p.setColor(QPalette::PlaceholderText, NativeCreationStyle::mutedInk(env.scheme));
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Highlight, withOpacity(NativeCreationStyle::warmRed(env.scheme), 0.3));
    m_edit->setPalette(p);
    update();
}

void NativeTextInput::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QRectF box(rect());
    const bool focused = m_edit->hasFocus();
    NativeShapes::fill(painter, box, m_style.corner,
                       env.scheme == ColorScheme::dark ? NativeCreationStyle::darkFieldFill()
                                                       : NativeCreationStyle::canvas(ColorScheme::light));
    if (m_style.fieldSurface) {
        const QColor border = env.increasedContrast ? NativeCreationStyle::ink(env.scheme)
                              : focused             ? NativeCreationStyle::coral(env.scheme)
                                                    : NativeCreationStyle::hairline(env.scheme);
        NativeShapes::strokeInside(painter, box, m_style.corner, border,
                                   focused || env.increasedContrast ? 1 : env.hairline());
        return;
    }
    NativeShapes::strokeInside(painter, box, m_style.corner,
                               focused ? NativeCreationStyle::warmRed(env.scheme)
                                       : NativeCreationStyle::hairline(env.scheme),
                               focused ? m_style.focusedWidth : m_style.unfocusedWidth);
}

namespace {

// The reveal button: a bare symbol in a 44-point frame, muted ink.
class RevealBody : public NativeButtonBody {
public:
    explicit RevealBody(const bool* revealed) : m_revealed(revealed) {}
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {44, 44}; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel&,
               const NativeButtonState& s) const override
    {
        const QRectF glyph(rect.center().x() - 9, rect.center().y() - 9, 18, 18);
        NativeSymbols::paint(painter, *m_revealed ? QStringLiteral("eye.slash") : QStringLiteral("eye"), glyph,
                             NativeCreationStyle::mutedInk(s.env.scheme));
    }

private:
    const bool* m_revealed;
};

} // namespace

NativeLabelledField::NativeLabelledField(const QString& title, const QString& placeholder, bool secure, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->setContentsMargins(0, 0, 0, 0);
    auto* caption = new NativeText(title, NativeTypography(NativeTextRole::callout, true), this);
    column->addWidget(caption);
    // The labelled field's box: 12 each side, radius 16, 1-point outline in both states.
    m_input = new NativeTextInput(placeholder, NativeInputStyle{12, 0, 48, 16, 1, 1, false}, this);
    m_input->lineEdit()->setAccessibleName(title);
    m_input->lineEdit()->setFont(NativeTypography(NativeTextRole::headline, true).font(ViewEnvironment::values(this)));
    column->addWidget(m_input);
    if (secure) {
        m_input->lineEdit()->setEchoMode(QLineEdit::Password);
        m_reveal = new NativeButton(QString(), m_input);
        m_reveal->setObjectName(QStringLiteral("native.field.reveal"));
        m_reveal->setBody(std::make_unique<RevealBody>(&m_revealed));
        m_input->setTrailing(m_reveal);
        connect(m_reveal, &NativeButton::clicked, this, [this] { setRevealed(!m_revealed); });
        setRevealed(false);
        NativeLanguageModifier::apply(this, [this] { setRevealed(m_revealed); });
    }
}

void NativeLabelledField::setRevealed(bool revealed)
{
    m_revealed = revealed;
    m_input->lineEdit()->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    const QString key = revealed ? QStringLiteral("ui.hidePassword") : QStringLiteral("ui.showPassword");
    m_reveal->setText(NativeCopy::text(key, ViewEnvironment::shared().locale()));
    m_reveal->update();
}

} // namespace palvine
