#include "PalvineKit/ViewKit/NativeChoiceControls.h"

#include "PalvineKit/ViewKit/NativeAccessibility.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace palvine {

namespace {

QSizeF textSize(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height())};
}

void drawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
              int flags = Qt::AlignCenter)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, flags | Qt::TextWordWrap, text);
    painter.restore();
}

// A chip: headline text on a pill of radius 28, blush with a coral-deep edge when selected.
class ChipBody : public NativeButtonBody {
public:
    explicit ChipBody(bool selected) : m_selected(selected) {}
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QSizeF text = textSize(label.title, NativeTypography(NativeTextRole::headline).font(s.env));
        return {text.width() + 32, std::max(44.0, text.height() + 20)};
    }
    double opacity(const NativeButtonState&) const override { return 1; }
    QPainterPath hitShape(const QRectF& rect) const override { return NativeShapes::shape(rect, 28); }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        NativeShapes::fill(painter, rect, 28,
                           m_selected ? NativeCreationStyle::blush(scheme) : NativeCreationStyle::canvas(scheme));
        NativeShapes::strokeInside(
            painter, rect, 28,
            m_selected ? NativeCreationStyle::coralDeep(scheme) : NativeCreationStyle::hairline(scheme), 1);
        const NativeTypography typography(NativeTextRole::headline);
        drawText(painter, rect, label.title, typography.font(s.env), *typography.color(s.env));
        if (s.focused)
            NativeShapes::strokeInside(painter, rect.adjusted(-3, -3, 3, 3), 31, NativeCreationStyle::warmRed(scheme),
                                       2);
    }

private:
    bool m_selected;
};

// A compact segment: an optional 7-point dot and the title on its own raised shape.
class CompactSegmentBody : public NativeButtonBody {
public:
    CompactSegmentBody(bool selected, bool compact, bool tinted, bool fills)
        : m_selected(selected), m_compact(compact), m_tinted(tinted), m_fills(fills)
    {
    }
    QFont font(const NativeButtonState& s) const
    {
        return NativeTypography(NativeTextRole::headline, true, std::nullopt,
                                m_selected ? QFont::DemiBold : QFont::Medium)
            .font(s.env);
    }
    bool fillsWidth() const override { return m_fills; }
    double opacity(const NativeButtonState&) const override { return 1; }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QSizeF text = textSize(label.title, font(s));
        const double dot = m_selected ? 13 : 0;
        const double horizontal = m_compact ? 24 : 24; // uncompact segments still keep room around the pill's text
        return {text.width() + dot + horizontal,
                std::max(m_compact ? 32.0 : 44.0, text.height() + (m_compact ? 8 : 0))};
    }
    QPainterPath hitShape(const QRectF& rect) const override { return NativeShapes::shape(rect, m_compact ? 8 : 16); }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        const double corner = m_compact ? 8 : 16;
        NativeShapes::fill(painter, rect, corner,
                           !m_selected ? NativeCreationStyle::canvas(scheme)
                           : m_tinted  ? NativeCreationStyle::blush(scheme)
                                       : NativeCreationStyle::card(scheme));
        const QFont f = font(s);
        const QSizeF text = textSize(label.title, f);
        const double dot = m_selected ? 13 : 0;
        double x = rect.center().x() - (text.width() + dot) / 2;
        if (m_selected) {
            NativeShapes::fill(painter, QRectF(x, rect.center().y() - 3.5, 7, 7), std::nullopt,
                               NativeCreationStyle::primaryFace());
            x += 13;
        }
        drawText(painter, QRectF(x, rect.top(), text.width() + 1, rect.height()), label.title, f,
                 NativeCreationStyle::ink(scheme), Qt::AlignVCenter | Qt::AlignLeft);
        if (s.focused)
            NativeShapes::strokeInside(painter, rect, corner, NativeCreationStyle::warmRed(scheme), 2);
    }

private:
    bool m_selected, m_compact, m_tinted, m_fills;
};

// A full-size segment: callout text, bold ink with a dot when selected, medium muted otherwise; the
// pill is drawn by the control.
class SegmentBody : public NativeButtonBody {
public:
    explicit SegmentBody(bool selected) : m_selected(selected) {}
    QFont font(const NativeButtonState& s) const
    {
        return NativeTypography(NativeTextRole::callout, false, std::nullopt, m_selected ? QFont::Bold : QFont::Medium)
            .font(s.env);
    }
    bool fillsWidth() const override { return true; }
    double opacity(const NativeButtonState&) const override { return 1; }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QSizeF text = textSize(label.title, font(s));
        return {text.width() + 28 + 14, std::max(30.0, text.height() + 8)};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        const QFont f = font(s);
        const QSizeF text = textSize(label.title, f);
        const double dot = m_selected ? 14 : 0;
        const double width = std::min(rect.width() - 28, text.width() + dot);
        double x = rect.center().x() - width / 2;
        if (m_selected) {
            NativeShapes::fill(painter, QRectF(x, rect.center().y() - 4, 8, 8), std::nullopt,
                               NativeCreationStyle::primaryFace());
            x += 14;
        }
        drawText(painter, QRectF(x, rect.top(), rect.right() - 14 - x, rect.height()), label.title, f,
                 m_selected ? NativeCreationStyle::ink(scheme) : NativeCreationStyle::mutedInk(scheme),
                 Qt::AlignVCenter | Qt::AlignLeft);
        if (s.focused)
            NativeShapes::strokeInside(painter, rect, std::nullopt, NativeCreationStyle::warmRed(scheme), 2);
    }

private:
    bool m_selected;
};

} // namespace

// ---- chips

NativeChipGroup::NativeChipGroup(const QString& title, NativeOptions options, const QString& selection, QWidget* parent)
    : QWidget(parent), m_title(title), m_options(std::move(options)), m_selection(selection)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_options.size() > 4) {
        m_row = new NativeNavigationRow(title, titleOf(m_selection), QStringLiteral("heart.fill"), false, std::nullopt,
                                        this);
        m_row->setObjectName(QStringLiteral("native.chipGroup.row"));
        connect(m_row, &NativeNavigationRow::clicked, this, &NativeChipGroup::openSheet);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_row);
        return;
    }
    m_caption = new NativeText(title, NativeTypography(NativeTextRole::callout, true), this);
    for (const auto& [identifier, optionTitle] : m_options) {
        auto* chip = new NativeButton(optionTitle, this);
        chip->setObjectName(QStringLiteral("native.chip.") + identifier);
        chip->setBody(std::make_unique<ChipBody>(identifier == m_selection));
        connect(chip, &NativeButton::clicked, this, [this, id = identifier] { choose(id); });
        m_chips.append(chip);
    }
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        layoutChips();
        updateGeometry();
    });
}

QString NativeChipGroup::titleOf(const QString& identifier) const
{
    for (const auto& [id, title] : m_options)
        if (id == identifier)
            return title;
    return {};
}

void NativeChipGroup::setSelection(const QString& selection)
{
    m_selection = selection;
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setBody(std::make_unique<ChipBody>(m_options[i].first == selection));
    if (m_row)
        m_row->setDetail(titleOf(selection));
}

void NativeChipGroup::choose(const QString& identifier)
{
    setSelection(identifier);
    emit selectionChanged(identifier);
}

int NativeChipGroup::heightForWidth(int width) const
{
    if (m_row)
        return m_row->sizeHint().height();
    int rowWidth = 0, rowHeight = 0, columnHeight = 0;
    for (NativeButton* chip : m_chips) {
        const QSize hint = chip->sizeHint();
        rowWidth += hint.width() + (rowWidth ? 8 : 0);
        rowHeight = std::max(rowHeight, hint.height());
        columnHeight += hint.height() + (columnHeight ? 8 : 0);
    }
    const int caption = m_caption->sizeHint().height() + 8;
    return caption + (rowWidth <= width ? rowHeight : columnHeight);
}

QSize NativeChipGroup::sizeHint() const
{
    if (m_row)
        return m_row->sizeHint();
    int rowWidth = 0;
    for (NativeButton* chip : m_chips)
        rowWidth += chip->sizeHint().width() + (rowWidth ? 8 : 0);
    return {std::max(rowWidth, m_caption->sizeHint().width()), heightForWidth(rowWidth)};
}

void NativeChipGroup::resizeEvent(QResizeEvent*)
{
    layoutChips();
}

void NativeChipGroup::layoutChips()
{
    if (m_row)
        return;
    const QSize caption = m_caption->sizeHint();
    m_caption->setGeometry(0, 0, std::min(width(), std::max(caption.width(), width())), caption.height());
    int rowWidth = 0;
    for (NativeButton* chip : m_chips)
        rowWidth += chip->sizeHint().width() + (rowWidth ? 8 : 0);
    m_stacked = rowWidth > width();
    int x = 0, y = caption.height() + 8;
    for (NativeButton* chip : m_chips) {
        const QSize hint = chip->sizeHint();
        chip->setGeometry(x, y, hint.width(), hint.height());
        if (m_stacked)
            y += hint.height() + 8;
        else
            x += hint.width() + 8;
    }
}

void NativeChipGroup::openSheet()
{
    auto* frame = new NativeSheetFrame(NativeSheetWidth::standard, false, false);
    frame->setMinimumSize(280, 360);
    auto* heading = new QHBoxLayout;
    auto* title = new NativeText(m_title, NativeTypography(NativeTextRole::title, true), frame);
    title->setWraps(true);
    heading->addWidget(title, 1);
    auto* done =
        new NativeButton(NativeCopy::text(QStringLiteral("ui.done"), ViewEnvironment::shared().locale()), frame);
    done->setObjectName(QStringLiteral("native.chipGroup.done"));
    NativeLanguageModifier::apply(done, [done] {
        done->setText(NativeCopy::text(QStringLiteral("ui.done"), ViewEnvironment::shared().locale()));
    });
    heading->addWidget(done, 0, Qt::AlignTop);
    frame->headerLayout()->addLayout(heading);
    for (const auto& [identifier, optionTitle] : m_options) {
        auto* option = new NativeButton(optionTitle, frame);
        option->setObjectName(QStringLiteral("native.chipGroup.option.") + identifier);
        option->setStyle(NativeNavigationButtonStyle{identifier == m_selection});
        if (identifier == m_selection)
            option->setSymbol(QStringLiteral("checkmark"));
        connect(option, &NativeButton::clicked, this, [this, id = identifier] {
            choose(id);
            if (m_host)
                m_host->dismiss();
        });
        frame->contentLayout()->addWidget(option);
    }
    m_host = NativeSheetHost::present(window(), frame);
    connect(done, &NativeButton::clicked, m_host, &NativeSheetHost::dismiss);
}

// ---- compact segmented

namespace {

// Tells assistive technologies that the chosen segment may have changed.
void announceSelection(const QList<NativeButton*>& segments)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.selected = true;
    for (NativeButton* segment : segments) {
        QAccessibleStateChangeEvent event(segment, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

NativeUISegmentedControl::NativeUISegmentedControl(NativeOptions options, const QString& selection,
                                                   Appearance appearance, bool compact, bool fillsWidth,
                                                   QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_appearance(appearance), m_compact(compact)
{
    NativeAccessibility::install();
    auto* row = new QHBoxLayout(this);
    row->setSpacing(4);
    row->setContentsMargins(4, 4, 4, 4);
    for (const auto& [identifier, title] : m_options) {
        auto* segment = new NativeButton(title, this);
        segment->setObjectName(QStringLiteral("native.segment.") + identifier);
        connect(segment, &NativeButton::clicked, this, [this, id = identifier] {
            setSelection(id);
            emit selectionChanged(id);
        });
        row->addWidget(segment, fillsWidth ? 1 : 0);
        m_segments.append(segment);
    }
    if (!fillsWidth)
        row->addStretch(0);
    setSizePolicy(fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
    setSelection(selection);
    (void)fillsWidth;
}

void NativeUISegmentedControl::setSelection(const QString& selection)
{
    m_selection = selection;
    announceSelection(m_segments);
    const bool fills = sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setBody(std::make_unique<CompactSegmentBody>(m_options[i].first == selection, m_compact,
                                                                    m_appearance == Appearance::tinted, fills));
}

void NativeUISegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    const QRectF box(rect());
    NativeShapes::fill(painter, box, m_compact ? 12 : 28, NativeCreationStyle::canvas(scheme));
    if (m_appearance == Appearance::tinted)
        NativeShapes::strokeInside(painter, box, 28, NativeCreationStyle::hairline(scheme), 1);
}

// ---- full-size segmented

NativeSegmentedControl::NativeSegmentedControl(const QString& title, NativeOptions options, const QString& selection,
                                               QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    NativeAccessibility::install();
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(4, 4, 4, 4);
    for (const auto& [identifier, label] : m_options) {
        auto* segment = new NativeButton(label, this);
        segment->setObjectName(QStringLiteral("native.segmented.") + identifier);
        connect(segment, &NativeButton::clicked, this, [this, id = identifier] {
            setSelection(id, !ViewEnvironment::values(this).reduceMotion);
            emit selectionChanged(id);
        });
        row->addWidget(segment, 1);
        m_segments.append(segment);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A spring of response 0.32 s and damping 0.86 settles in about that time with a slight ease.
    m_animation.setDuration(320);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_pill = value.toRectF();
        update();
    });
    ViewEnvironment::track(this);
    setSelection(selection);
}

QRectF NativeSegmentedControl::targetPill() const
{
    for (int i = 0; i < m_segments.size(); ++i)
        if (m_options[i].first == m_selection)
            return QRectF(m_segments[i]->geometry());
    return {};
}

void NativeSegmentedControl::setSelection(const QString& selection, bool animated)
{
    m_selection = selection;
    announceSelection(m_segments);
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setBody(std::make_unique<SegmentBody>(m_options[i].first == selection));
    const QRectF target = targetPill();
    m_animation.stop();
    if (animated && !m_pill.isEmpty() && !target.isEmpty()) {
        m_animation.setStartValue(m_pill);
        m_animation.setEndValue(target);
        m_animation.start();
    } else {
        m_pill = target;
        update();
    }
}

void NativeSegmentedControl::resizeEvent(QResizeEvent*)
{
    m_animation.stop();
    m_pill = targetPill();
}

void NativeSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    NativeShapes::fill(painter, QRectF(rect()), std::nullopt, withOpacity(NativeCreationStyle::ink(scheme), 0.07));
    if (m_pill.isEmpty())
        return;
    NativeShapes::shadow(painter, m_pill, std::nullopt, withOpacity(NativeCreationStyle::ink(ColorScheme::light), 0.14),
                         4, 2);
    NativeShapes::fill(painter, m_pill, std::nullopt, NativeCreationStyle::card(scheme));
}

// ---- number control

NativeNumberControl::NativeNumberControl(const QString& title, int value, int minimum, int maximum, int step,
                                         QWidget* parent)
    : QWidget(parent), m_title(title), m_value(value), m_minimum(minimum), m_maximum(maximum), m_step(step)
{
    setAccessibleName(title);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    auto* titleText = new NativeText(title, NativeTypography(NativeTextRole::body, true), this);
    titleText->setWraps(true);
    m_titleText = titleText;
    m_layout->addWidget(titleText, 1);
    auto* stepper = new QHBoxLayout;
    stepper->setSpacing(8);
    m_minus = new NativeButton(QString(), this);
    m_minus->setObjectName(QStringLiteral("native.number.minus"));
    m_plus = new NativeButton(QString(), this);
    m_plus->setObjectName(QStringLiteral("native.number.plus"));
    NativeLanguageModifier::applyNow(this, [this, title] {
        const QString locale = ViewEnvironment::shared().locale();
        const QMap<QString, QString> name{{QStringLiteral("name"), title}};
        m_minus->setText(NativeCopy::format(QStringLiteral("e1.decrease"), name, locale));
        m_plus->setText(NativeCopy::format(QStringLiteral("e1.increase"), name, locale));
    });
    for (NativeButton* button : {m_minus, m_plus}) {
        button->setStyle(NativeSecondaryButtonStyle{false, 12.0});
        button->setSymbol(button == m_minus ? QStringLiteral("minus") : QStringLiteral("plus"));
        button->setIconOnly(true);
    }
    auto* valueText = new NativeText(QString::number(value), NativeTypography(NativeTextRole::body, true), this);
    valueText->setObjectName(QStringLiteral("native.number.value"));
    valueText->setAlignment(Qt::AlignCenter);
    m_valueText = valueText;
    stepper->addWidget(m_minus);
    stepper->addWidget(valueText);
    stepper->addWidget(m_plus);
    m_layout->addLayout(stepper);
    connect(m_minus, &NativeButton::clicked, this, &NativeNumberControl::decrement);
    connect(m_plus, &NativeButton::clicked, this, &NativeNumberControl::increment);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeNumberControl::applyEnvironment);
    applyEnvironment();
    refresh();
}

bool NativeNumberControl::stacked() const
{
    return m_layout->direction() == QBoxLayout::TopToBottom;
}

void NativeNumberControl::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const bool accessible = isAccessibilitySize(env.typeSize);
    m_layout->setDirection(accessible ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(accessible ? 8 : 12);
    m_layout->setAlignment(m_titleText, accessible ? Qt::AlignLeft : Qt::Alignment());
    m_valueText->setFixedWidth(static_cast<int>(std::lround(NativeTypography::scaledMetric(72, env.typeSize))));
}

void NativeNumberControl::setFormatted(const QString& formatted)
{
    static_cast<NativeText*>(m_valueText)->setText(formatted);
    setAccessibleDescription(formatted);
}

void NativeNumberControl::setValue(int value)
{
    m_value = value;
    refresh();
}

void NativeNumberControl::refresh()
{
    m_minus->setEnabled(m_value > m_minimum);
    m_plus->setEnabled(m_value < m_maximum);
}

void NativeNumberControl::increment()
{
    const int next = std::min(m_maximum, m_value + m_step);
    if (m_value >= m_maximum)
        return;
    m_value = next;
    refresh();
    emit valueChanged(m_value);
}

void NativeNumberControl::decrement()
{
    if (m_value <= m_minimum)
        return;
    m_value = std::max(m_minimum, m_value - m_step);
    refresh();
    emit valueChanged(m_value);
}

} // namespace palvine
