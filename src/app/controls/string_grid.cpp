/*
 * Splits a string grid into a model that keeps every cell in a hash keyed by column and row, and a
 * table view that shows it. Grid column 0 feeds the vertical header, and with a fixed row, grid
 * row 0 feeds the horizontal header. Model cell (row r, column c) is grid cell (c + 1, r +
 * firstShownRow). The view works like a spreadsheet: keyPressEvent handles keys with no editor
 * open, eventFilter handles keys typed into an open line editor, and event() catches Tab before
 * the base class would use it to leave the table.
 */
#include "controls/string_grid.h"

#include "controls/line_breaks.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolTip>

StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void StringGridModel::setShape(int colCount, int rowCount, bool fixedRow)
{
    beginResetModel();
    // There is at least the title column and one row; with colCount 1 the model has no editable
    // columns.
    cols_ = qMax(1, colCount);
    rows_ = qMax(1, rowCount);
    fixedRow_ = fixedRow;
    endResetModel();
}

void StringGridModel::setGridRowCount(int rows)
{
    rows = qMax(1, rows);
    const int oldShown = rowCount();
    const int newShown = qMax(0, rows - firstShownRow());
    // Only the rows that appear or vanish at the end are signalled. cells_ is untouched, so text
    // in removed rows comes back when the count grows again.
    if (newShown > oldShown) {
        beginInsertRows({}, oldShown, newShown - 1);
        rows_ = rows;
        endInsertRows();
    } else if (newShown < oldShown) {
        beginRemoveRows({}, newShown, oldShown - 1);
        rows_ = rows;
        endRemoveRows();
    } else {
        rows_ = rows;
    }
}

QString StringGridModel::cell(int col, int row) const
{
    return cells_.value(key(col, row));
}

void StringGridModel::setCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0)
        return;
    // An empty text removes the entry, so the hash holds only non-empty cells and cell() gives an
    // empty string for the rest.
    if (text.isEmpty())
        cells_.remove(key(col, row));
    else
        cells_.insert(key(col, row), text);

    // Signals the part of the view that shows this cell. For example, with a fixed row, grid cell
    // (3, 2) is model row 1, column 2. A write outside the shown rows changes only the hash and is
    // seen once those rows come into view.
    if (col == 0 && row >= firstShownRow() && row < rows_) {
        emit headerDataChanged(Qt::Vertical, row - firstShownRow(), row - firstShownRow());
    } else if (fixedRow_ && row == 0 && col > 0 && col < cols_) {
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    } else if (col > 0 && col < cols_ && row >= firstShownRow() && row < rows_) {
        const QModelIndex at = index(row - firstShownRow(), col - 1);
        emit dataChanged(at, at);
    }
}

int StringGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qMax(0, rows_ - firstShownRow());
}

int StringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_ - 1;
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.column() + 1, index.row() + firstShownRow());
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setCell(index.column() + 1, index.row() + firstShownRow(), value.toString());
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return cell(0, section + firstShownRow());
    // Without a fixed row the titles are empty; setShape also hides that header.
    return fixedRow_ ? cell(section + 1, 0) : QString();
}

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(new StringGridModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // The base class's own Tab movement is off, because tabKey and tab() walk the cells and leave
    // the table at either end.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
}

void StringGrid::setShape(int colCount, int rowCount, bool fixedRow)
{
    model_->setShape(colCount, rowCount, fixedRow);
    horizontalHeader()->setVisible(fixedRow);
}

void StringGrid::setColumnWidths(int width)
{
    // The vertical header is the title column, so it gets the same width as each cell column.
    verticalHeader()->setFixedWidth(width);
    horizontalHeader()->setDefaultSectionSize(width);
}

void StringGrid::setRowHeights(int height)
{
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height + 2);
}

void StringGrid::setRowCount(int rows)
{
    model_->setGridRowCount(rows);
}

namespace {

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

bool StringGrid::tabKey(const QKeyEvent* key)
{
    // Any Tab with Alt held is not handled here. Shift+Tab arrives as Backtab, so forward means
    // Tab without Shift.
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        (key->modifiers() & Qt::AltModifier))
        return false;
    tab(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier),
        key->modifiers() & Qt::ControlModifier);
    return true;
}

bool StringGrid::event(QEvent* event)
{
    // The base class would leave the table on any Tab.
    if (event->type() == QEvent::KeyPress && tabKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QTableView::event(event);
}

void StringGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    const int rows = model_->rowCount();
    const int cols = model_->columnCount();
    if (rows == 0 || cols == 0)
        return;
    // Other focus reasons, such as a click, keep whatever current cell the view had.
    if (event->reason() == Qt::TabFocusReason)
        setCurrentIndex(model_->index(0, 0));
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrentIndex(model_->index(rows - 1, cols - 1));
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (isEnter(event)) {
        moveDown();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // For the window: Escape there is Cancel, as on any other control.
        event->ignore();
        return;
    }
    // With no current cell, paste, Delete and Backspace have nothing to act on, so the base class
    // gets them.
    if (!current.isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Nothing to paste leaves the cell as it is, rather than emptying it.
        const QString text = WithPlainLineBreaks(QGuiApplication::clipboard()->text());
        // Only the text before the first line feed goes in. A clipboard holding "12", a line break
        // and "34" pastes "12".
        if (!text.isEmpty())
            model_->setData(current, text.section(QLatin1Char('\n'), 0, 0), Qt::EditRole);
    } else if (event->key() == Qt::Key_Delete &&
               (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        model_->setData(current, QString(), Qt::EditRole);
    } else if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        // Opens the editor as F2 would, then empties only the editor. The model keeps the old text
        // until commit, so Escape still brings it back.
        if (edit(current, EditKeyPressed, nullptr))
            if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(current)))
                editor->clear();
    } else {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Ahead of the delegate, which would open the next cell on Tab and pass Enter on.
    if (event->type() == QEvent::KeyPress && watched == indexWidget(currentIndex())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (tabKey(key))
            return true;
        if (isEnter(key)) {
            // Commits the editor's text, then moves down without opening the next cell.
            closeOpenEdit(true);
            moveDown();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Closes without committing, so the cell keeps the text it had before the editor
            // opened.
            closeOpenEdit(false);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(index))) {
        KeepOnOneLine(editor);
        // Filtering the editor sends its Enter, Tab and Escape through this view's eventFilter.
        editor->installEventFilter(this);
        // Only a typed key replaces the text. Opened any other way (F2, a double-click, or the
        // view's delayed open after a click on the current cell, which comes as
        // AllEditTriggers), it is there to be changed: the caret goes to its end.
        if (trigger != AnyKeyPressed) {
            editor->deselect();
            editor->end(false);
        }
    }
    return true;
}

void StringGrid::closeOpenEdit(bool keep)
{
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // commitData writes the editor's text into the model through the delegate before the editor
    // closes; RevertModelCache closes it without writing.
    if (keep)
        commitData(editor);
    closeEditor(editor,
                keep ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

void StringGrid::tab(bool forward, bool leave)
{
    closeOpenEdit(true);
    const QModelIndex current = currentIndex();
    const int cols = model_->columnCount();
    // Cells are counted row by row. With 3 columns, row 1 column 2 is cell 5, and Tab goes to 6,
    // which is row 2 column 0.
    const int at = current.isValid() ? current.row() * cols + current.column() : -1;
    const int next = forward ? at + 1 : at - 1;
    // Past the last cell, before the first, with Ctrl, or with no current cell, focus leaves the
    // table instead.
    if (!leave && current.isValid() && next >= 0 && next < model_->rowCount() * cols) {
        setCurrentIndex(model_->index(next / cols, next % cols));
        return;
    }
    // From the table itself, as the base class leaves it without tab navigation.
    QTableView::focusNextPrevChild(forward);
}

void StringGrid::moveDown()
{
    const QModelIndex current = currentIndex();
    // On the last row the current cell stays where it is.
    if (current.isValid() && current.row() + 1 < model_->rowCount())
        setCurrentIndex(model_->index(current.row() + 1, current.column()));
}

QString StringGrid::shownCell(int col, int row) const
{
    // Only the current cell has an editor. Reading it, rather than committing it, leaves Escape
    // free to take the typing back.
    const QModelIndex current = currentIndex();
    // shownCell takes grid coordinates, so the model index is shifted to match. With a fixed row,
    // grid row 1 is model row 0, and grid column 1 is always model column 0.
    const int firstRow = model_->hasFixedRow() ? 1 : 0;
    if (current.isValid() && current.column() + 1 == col && current.row() + firstRow == row)
        if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(current)))
            return editor->text();
    return cell(col, row);
}

QString StringGrid::cellToolTip(const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    // The item view draws a cell's text inside the focus frame's margin plus one pixel a side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // For example, with a focus-frame metric of 2 the margin is 3, so a 100-pixel cell leaves 94
    // pixels for text.
    const int room = visualRect(index).width() - 2 * margin;
    return fontMetrics().horizontalAdvance(text) > room ? text : QString();
}

bool StringGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = cellToolTip(index);
        // An empty tip hides any tip still showing. The rect passed to showText makes the tip go
        // once the pointer leaves that cell.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        // The event is taken either way, so the base class shows no tooltip of its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}

void StringGrid::commitOpenEdit()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // Emitting the delegate's commitData writes the editor's text into the model and leaves the
    // editor open, unlike closeOpenEdit.
    if (QWidget* editor = indexWidget(current))
        if (QAbstractItemDelegate* delegate = itemDelegateForIndex(current))
            emit delegate->commitData(editor);
}
