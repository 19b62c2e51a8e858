#include "controls/control_accessibility.h"

#include "controls/eliding_combo_box.h"
#include "controls/input_controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

const char* const kAmountProperty = "velmaroAmount";

namespace {

// A list is announced by its caption, and its entry is its value. The toolkit's own description
// of a combo box on Unix names the box after its entry, so "Program" would be heard where the
// caption says "Bundle", and the caption would never be heard at all.
class ListAccessibility : public QAccessibleWidget {
public:
    explicit ListAccessibility(ElidingComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? list()->currentText() : QAccessibleWidget::text(t);
    }

    // The open list is the one child, so the entries can be read and picked one by one.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    // A list hidden or disabled is out of reach, as it is for the mouse.
    QStringList actionNames() const override
    {
        if (!reachable())
            return QAccessibleWidget::actionNames();
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    // Opening the list is all an action does: the pick inside it is the user's, and reaches
    // the change handler as a pick by mouse or key does.
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        if (!reachable())
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

private:
    ElidingComboBox* list() const { return static_cast<ElidingComboBox*>(widget()); }
    bool reachable() const { return list()->isVisible() && list()->isEnabled(); }
};

// The toolkit toggles a check box for assistive technology by setting its state, which is what
// loading a saved order does too; the window acts on clicks alone. Toggling here is a click, so
// the action reaches the same handler as the mouse and the Space key.
class CheckBoxAccessibility : public QAccessibleWidget {
public:
    explicit CheckBoxAccessibility(AreaCheckBox* box)
        : QAccessibleWidget(box, QAccessible::CheckBox)
    {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = box()->text().remove(QLatin1Char('&'));
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        if (!box()->isEnabled())
            return QAccessibleWidget::actionNames();
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if ((action == toggleAction() || action == pressAction()) && box()->isEnabled())
            box()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    AreaCheckBox* box() const { return static_cast<AreaCheckBox*>(widget()); }
};

// An amount is text to read, and the toolkit's own description of a line edit calls every one
// editable, read-only or not, so a screen reader would invite typing into it. This one reads and
// selects the text like any line edit, and is read-only only.
class AmountAccessibility : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AmountAccessibility(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? field()->text() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

    QString text(int startOffset, int endOffset) const override
    {
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }

    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && field()->hasSelectedText()) {
            *startOffset = field()->selectionStart();
            *endOffset = field()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { field()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        field()->setSelection(startOffset, endOffset - startOffset);
    }

    // Amounts are right-aligned and never scrolled: they are fitted to show whole.
    QRect characterRect(int offset) const override
    {
        const QString text = field()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(field()->font());
        const QRect room = field()->contentsRect();
        const int left = (field()->alignment() & Qt::AlignRight)
                             ? room.right() - metrics.horizontalAdvance(text)
                             : room.left();
        const QRect local(left + metrics.horizontalAdvance(text.left(offset)), room.top(),
                          metrics.horizontalAdvance(text.at(offset)), room.height());
        return QRect(field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* controlAccessibility(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLineEdit") && object->property(kAmountProperty).toBool())
        return new AmountAccessibility(static_cast<QLineEdit*>(object));
    if (className == QLatin1String(ElidingComboBox::staticMetaObject.className()))
        return new ListAccessibility(static_cast<ElidingComboBox*>(object));
    if (className == QLatin1String(AreaCheckBox::staticMetaObject.className()))
        return new CheckBoxAccessibility(static_cast<AreaCheckBox*>(object));
    return nullptr;
}

// What a hidden control had, given back when it shows again.
const char* const kShownFocusPolicy = "velmaroShownFocusPolicy";
const char* const kShownEnabled = "velmaroShownEnabled";

void reachWhenShown(QWidget* control, bool shown)
{
    const QVariant policy = control->property(kShownFocusPolicy);
    if (shown == !policy.isValid())
        return;
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!shown) {
        control->setProperty(kShownFocusPolicy, int(control->focusPolicy()));
        control->setFocusPolicy(Qt::NoFocus);
        if (button) {
            control->setProperty(kShownEnabled, button->isEnabled());
            button->setEnabled(false);
        }
        return;
    }
    control->setFocusPolicy(Qt::FocusPolicy(policy.toInt()));
    control->setProperty(kShownFocusPolicy, QVariant());
    if (button)
        button->setEnabled(control->property(kShownEnabled).toBool());
}

class HiddenControls : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent)
            reachWhenShown(static_cast<QWidget*>(watched), event->type() == QEvent::ShowToParent);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void KeepHiddenControlsOutOfReach(QWidget* window)
{
    auto* watcher = new HiddenControls(window);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        control->installEventFilter(watcher);
        if (control->isHidden())
            reachWhenShown(control, false);
    }
}

void DescribeAsAmount(QLineEdit* field)
{
    InstallControlAccessibility();
    field->setProperty(kAmountProperty, true);
    // A description made before, while assistive technology was already listening, would stay
    // in use: it gives way to the amount's own.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(field);
    if (made && !dynamic_cast<AmountAccessibility*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void InstallControlAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}
