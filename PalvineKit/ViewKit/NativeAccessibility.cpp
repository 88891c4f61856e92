#include "PalvineKit/ViewKit/NativeAccessibility.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeChoiceControls.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeToggle.h"

#include <QAccessibleWidget>

namespace palvine {

namespace {

class ToggleAccessible : public QAccessibleWidget {
public:
    explicit ToggleAccessible(NativeToggle* toggle) : QAccessibleWidget(toggle, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return toggle()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = toggle()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction())
            toggle()->click();
    }

private:
    NativeToggle* toggle() const { return static_cast<NativeToggle*>(widget()); }
};

// The chosen segment's identifier and the prefix of its segments' names, for a segmented parent.
struct SegmentedParent {
    QString selection;
    QString prefix;
};

std::optional<SegmentedParent> segmentedParent(const QWidget* segment)
{
    if (auto* compact = qobject_cast<const NativeUISegmentedControl*>(segment->parentWidget()))
        return SegmentedParent{compact->selection(), QStringLiteral("native.segment.")};
    if (auto* full = qobject_cast<const NativeSegmentedControl*>(segment->parentWidget()))
        return SegmentedParent{full->selection(), QStringLiteral("native.segmented.")};
    return std::nullopt;
}

class SegmentAccessible : public QAccessibleWidget {
public:
    explicit SegmentAccessible(NativeButton* segment) : QAccessibleWidget(segment, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<NativeButton*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        const std::optional<SegmentedParent> parent = segmentedParent(widget());
        s.selected = parent && widget()->objectName() == parent->prefix + parent->selection;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<NativeButton*>(widget())->click();
    }
};

class SegmentedAccessible : public QAccessibleWidget {
public:
    explicit SegmentedAccessible(QWidget* control) : QAccessibleWidget(control, QAccessible::PageTabList) {}
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("palvine::NativeToggle"))
        return new ToggleAccessible(static_cast<NativeToggle*>(object));
    if (className == QLatin1String("palvine::NativeUISegmentedControl") ||
        className == QLatin1String("palvine::NativeSegmentedControl"))
        return new SegmentedAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("palvine::NativeButton") &&
        segmentedParent(static_cast<QWidget*>(object)).has_value())
        return new SegmentAccessible(static_cast<NativeButton*>(object));
    return nullptr;
}

} // namespace

void NativeAccessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace palvine
