// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>

#include "Unit2.h"
#include "qt_glue.h"

namespace calvorex {

namespace {

constexpr char NameProperty[] = "calvorexName";  // a colour list's name before its colour

class ToggleAccessible final : public QAccessibleWidget {
public:
    explicit ToggleAccessible(PanelToggle* toggle) : QAccessibleWidget(toggle, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = toggle()->IsSunken();
        return s;
    }
    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if ((action == toggleAction() || action == pressAction()) && toggle()->OnClick) toggle()->OnClick();
    }

private:
    PanelToggle* toggle() const { return static_cast<PanelToggle*>(widget()); }
};

QAccessibleInterface* PreferencesFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (auto* toggle = dynamic_cast<PanelToggle*>(static_cast<QWidget*>(object))) return new ToggleAccessible(toggle);
    return nullptr;
}

// A swatch list has no text, so the selected colour is part of its name.
void NameColourList(QComboBox* list) {
    const QString colour = list->currentData(Qt::AccessibleTextRole).toString();
    const QString name = list->property(NameProperty).toString();
    list->setAccessibleName(colour.isEmpty() ? name : name + ": " + colour);
}

}  // namespace

void InstallPreferencesAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PreferencesFactory);
        return true;
    }();
    (void)installed;
}

void NamePreferenceControls(TPreForm& form, Lang lang) {
    InstallPreferencesAccessibility();
    // A label with a caption gets its interface while it is built, before it is a PanelToggle.
    for (PanelToggle* toggle : {form.bB, form.bI}) {
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(toggle);
        if (made && !dynamic_cast<ToggleAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }

    // Named by their hints, set just before. Buttons and the preview read their own captions; the
    // hint stays their description.
    for (QWidget* w : std::initializer_list<QWidget*>{form.cbIndFontColor, form.cbIndFontName, form.spFontSize,
                                                      form.bB, form.bI, form.cbIndColor, form.cbLang})
        w->setAccessibleName(w->toolTip().trimmed());

    for (QComboBox* list : {form.cbIndFontColor, form.cbIndColor}) {
        for (int i = 0; i < list->count(); ++i) {
            const auto index = StandardColourIndex(list->itemData(i).value<Colour>());
            if (!index) continue;
            const QString colour = Q(ColourName(*index, lang));
            list->setItemData(i, colour, Qt::AccessibleTextRole);
            list->setItemData(i, colour, Qt::ToolTipRole);
        }
        if (!list->property(NameProperty).isValid())
            QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] { NameColourList(list); });
        list->setProperty(NameProperty, list->accessibleName());
        NameColourList(list);
    }
}

}  // namespace calvorex
