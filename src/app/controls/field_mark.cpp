/*
 * Keeps a drawn tick or cross beside a one-line field. The constructor parents the mark to the
 * field's parent and filters the field's events, so every move, resize, show or hide of the field
 * reruns follow(), which places the mark and decides whether it shows. setVerdict stores the
 * verdict and copies its words into the mark's tooltip, its accessible name and the field's
 * accessible description. It then re-places and repaints the mark, and paintEvent draws the shape
 * at whatever size follow() last gave it.
 */
#include "controls/field_mark.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Room between the field's right edge and the mark.
constexpr int kGap = 4;

} // namespace

FieldMark::FieldMark(QLineEdit* field) : QWidget(field->parentWidget()), field_(field)
{
    setFocusPolicy(Qt::NoFocus);
    hide();
    field_->installEventFilter(this);
    follow();
}

void FieldMark::setVerdict(Verdict verdict, const QString& words)
{
    verdict_ = verdict;
    const QString shown = verdict == Verdict::None ? QString() : words;
    setToolTip(shown);
    setAccessibleName(shown);
    if (field_->accessibleDescription() != shown)
        field_->setAccessibleDescription(shown);
    follow();
    update();
}

void FieldMark::follow()
{
    // Square, a little shorter than the field, centred on its height.
    const QRect f = field_->geometry();
    // The side is the field's height less 6, never under 8 pixels. For example, a 24-pixel field
    // gives an 18-pixel mark, set (24 - 18) / 2 = 3 pixels below the field's top.
    const int side = std::max(f.height() - 6, 8);
    // right() is the field's last pixel column, so the + 1 steps just past it before the gap.
    setGeometry(f.right() + 1 + kGap, f.top() + (f.height() - side) / 2, side, side);
    setVisible(!field_->isHidden() && verdict_ != Verdict::None);
}

bool FieldMark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FieldMark::paintEvent(QPaintEvent*)
{
    if (verdict_ == Verdict::None)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = width();
    QPen pen(verdict_ == Verdict::Passes ? QColor(0x1B, 0x7A, 0x2E) : QColor(0xB3, 0x1B, 0x1B));
    // The stroke scales with the mark, at a seventh of its side and at least 2 pixels; an 18-pixel
    // mark gets about 2.6.
    pen.setWidthF(std::max(2.0, s / 7));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    if (verdict_ == Verdict::Passes) {
        path.moveTo(0.15 * s, 0.55 * s);
        path.lineTo(0.4 * s, 0.8 * s);
        path.lineTo(0.85 * s, 0.2 * s);
    } else {
        path.moveTo(0.2 * s, 0.2 * s);
        path.lineTo(0.8 * s, 0.8 * s);
        path.moveTo(0.8 * s, 0.2 * s);
        path.lineTo(0.2 * s, 0.8 * s);
    }
    painter.drawPath(path);
}
