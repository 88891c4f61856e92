#include "PalvineKit/RoomScreen/NativeRoomChoices.h"

#include "PalvineKit/RoomScreen/NativeRoomChipStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QLabel>

namespace palvine {

NativeRoomChoices::NativeRoomChoices(QString title, QList<NativeRoomChoice> options, QString selection,
                                     bool inlineTitle, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_selection(std::move(selection)), m_inline(inlineTitle)
{
    setObjectName(QStringLiteral("room.choices"));
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("room.choices.title"));
    m_title->setTextFormat(Qt::PlainText);
    for (const NativeRoomChoice& option : m_options) {
        auto* chip = new NativeButton(option.label, this);
        chip->setObjectName(QStringLiteral("room.choice.") + option.id);
        chip->setCheckable(true);
        const QString id = option.id;
        connect(chip, &NativeButton::clicked, this, [this, id] {
            updateChips(); // the selection is the caller's: undo the button's own toggle
            emit selectionChanged(id);
        });
        m_chips << chip;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeRoomChoices::applyEnvironment);
    applyEnvironment();
}

void NativeRoomChoices::setSelection(const QString& selection)
{
    m_selection = selection;
    updateChips();
}

void NativeRoomChoices::updateChips()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool selected = m_options[i].id == m_selection;
        m_chips[i]->setChecked(selected);
        m_chips[i]->setStyle(NativeRoomChipStyle{selected});
    }
}

void NativeRoomChoices::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QFont font = NativeFonts::systemFont(NativeTypography::scaledMetric(12, env.typeSize), QFont::Bold,
                                         NativeFontDesign::standard, env.locale);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, NativeCreationStyle::faintInk(env.scheme));
    m_title->setPalette(palette);
    updateChips();
    updateGeometry();
    arrange(width(), true);
}

int NativeRoomChoices::rowWidth() const
{
    int total = 0;
    for (NativeButton* chip : m_chips)
        total += chip->sizeHint().width();
    return total + static_cast<int>(std::max<qsizetype>(0, m_chips.size() - 1)) * spacing;
}

int NativeRoomChoices::arrange(int width, bool apply) const
{
    const QSize title = m_title->sizeHint();
    int chipHeight = 0;
    for (NativeButton* chip : m_chips)
        chipHeight = std::max(chipHeight, chip->sizeHint().height());

    const bool beside = m_inline && inlineTitleWidth + inlineSpacing + rowWidth() <= width;
    if (beside) {
        const int height = std::max(title.height(), chipHeight);
        if (apply) {
            m_arrangedInline = true;
            m_title->setGeometry(0, (height - title.height()) / 2, inlineTitleWidth, title.height());
            int x = inlineTitleWidth + inlineSpacing;
            for (NativeButton* chip : m_chips) {
                const QSize size = chip->sizeHint();
                chip->setGeometry(x, (height - size.height()) / 2, size.width(), size.height());
                x += size.width() + spacing;
            }
        }
        return height;
    }

    if (apply) {
        m_arrangedInline = false;
        m_title->setGeometry(0, 0, std::max(width, title.width()), title.height());
    }
    int y = title.height();
    if (m_chips.isEmpty())
        return y;
    y += spacing;
    int x = 0;
    int rowHeight = 0;
    for (NativeButton* chip : m_chips) {
        const QSize size = chip->sizeHint();
        if (x > 0 && x + size.width() > width) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        if (apply)
            chip->setGeometry(x, y, std::min(size.width(), std::max(width, 1)), size.height());
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

QSize NativeRoomChoices::sizeHint() const
{
    const int width =
        std::max(m_title->sizeHint().width(), m_inline ? inlineTitleWidth + inlineSpacing + rowWidth() : rowWidth());
    return {width, heightForWidth(width)};
}

QSize NativeRoomChoices::minimumSizeHint() const
{
    int widest = m_title->minimumSizeHint().width();
    for (NativeButton* chip : m_chips)
        widest = std::max(widest, chip->sizeHint().width());
    return {widest, heightForWidth(widest)};
}

int NativeRoomChoices::heightForWidth(int width) const
{
    return arrange(width, false);
}

void NativeRoomChoices::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

} // namespace palvine
