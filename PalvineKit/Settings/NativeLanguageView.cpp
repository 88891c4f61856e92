#include "PalvineKit/Settings/NativeLanguageView.h"

#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>

namespace palvine {

namespace {

// One choice: the name, and a checkmark on the chosen row; the whole row clicks.
class LanguageRow : public QAbstractButton {
public:
    LanguageRow(const QString& code, const QString& name, QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(code.isEmpty() ? QStringLiteral("language.system") : QStringLiteral("language.") + code);
        setText(name);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(44);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new NativeText(name, NativeTypography(NativeTextRole::body, true, 14), this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label, 1);
        m_check = new NativeSymbolView(QStringLiteral("checkmark"), 14, QSizeF(18, 18), this);
        m_check->setObjectName(QStringLiteral("language.checkmark"));
        m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_check);
        const auto tint = [this] {
            m_check->setColor(NativeCreationStyle::warmRed(ViewEnvironment::values(this).scheme));
        };
        connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, tint);
        tint();
    }
    void setSelected(bool selected)
    {
        setChecked(selected);
        m_check->setVisible(selected);
    }

protected:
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
    NativeSymbolView* m_check;
};

} // namespace

NativeLanguageView::NativeLanguageView(UserDefaults& defaults, QWidget* parent)
    : NativeSettingsPage(parent), m_defaults(defaults)
{
    setObjectName(QStringLiteral("settings.language"));
    setWindowTitle(NativeCopy::text(QStringLiteral("e1.language"), NativeCopy::locale()));
    auto* heading = new NativeText(windowTitle(), NativeTypography(NativeTextRole::title, true), columnHost());
    column()->addWidget(heading);
    auto* group = new NativeSettingsGroup(nullptr, nullptr, columnHost());
    for (const auto& [code, name] : choices()) {
        auto* row = new LanguageRow(code, name, group);
        connect(row, &QAbstractButton::clicked, this, [this, code = code] { m_defaults.setString(key, code); });
        group->addRow(row);
        m_rows.append(row);
    }
    column()->addWidget(group);
    column()->addStretch(1);
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& changed) {
        if (changed == key)
            refresh();
    });
    refresh();
}

QList<QPair<QString, QString>> NativeLanguageView::choices()
{
    return {
        {QString(), NativeCopy::text(QStringLiteral("e1.systemLanguage"), NativeCopy::locale())},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("zh"), QStringLiteral("简体中文")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
    };
}

QString NativeLanguageView::language(const UserDefaults& defaults)
{
    return defaults.stringValue(key).value_or(QString());
}

std::optional<QString> NativeLanguageView::currentLanguageName()
{
    const QString code = NativeCopy::locale();
    // The offered languages carry their own names; Qt would name a territory ("American English").
    for (const auto& [choice, shown] : choices()) {
        if (!choice.isEmpty() && choice == code)
            return shown;
    }
    const QString name = QLocale(code).nativeLanguageName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

void NativeLanguageView::refresh()
{
    const QString stored = language(m_defaults);
    const auto codes = choices();
    for (int index = 0; index < m_rows.size(); ++index)
        static_cast<LanguageRow*>(m_rows[index])->setSelected(codes[index].first == stored);
}

} // namespace palvine
