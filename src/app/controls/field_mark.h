#pragma once

#include <QWidget>

class QLineEdit;

// A small drawn mark right of a one-line field that tells whether its entry passes a check,
// without a box: a tick or a cross, told apart by shape and not by colour alone. Its words are
// its tooltip and the field's accessible description, so a screen reader reads them with the
// field. The mark sits in the room right of the field, in the field's parent, as tall as the
// field's text; it takes no focus and moves no other control. It shows only while the field
// does and while there is a verdict.
class FieldMark : public QWidget {
    Q_OBJECT
public:
    enum class Verdict { None, Passes, Fails };

    explicit FieldMark(QLineEdit* field);

    void setVerdict(Verdict verdict, const QString& words);
    Verdict verdict() const { return verdict_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QLineEdit* field_;
    Verdict verdict_ = Verdict::None;
};
