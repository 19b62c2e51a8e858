#pragma once

// Gives the lists and the check box of the window what a screen reader needs where the
// toolkit's own description says the wrong thing. Safe to call any number of times; the
// controls call it themselves when they are made.
void InstallControlAccessibility();

class QLineEdit;

// Describes a field that shows an amount to assistive technology as read-only text, never as
// editable. Call it before anything asks for the field's description.
void DescribeAsAmount(QLineEdit* field);

class QWidget;

// A control that is not shown is out of reach of assistive technology wherever it stands, as it
// is of the mouse and the keys: no focus, and a hidden button no action that would press it
// unseen. Watches every control of the window from now on, the ones hidden already included.
void KeepHiddenControlsOutOfReach(QWidget* window);
