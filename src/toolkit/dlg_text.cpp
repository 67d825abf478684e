// Text edit: a multi-line text whose paragraphs are its lines (Qt text
// blocks). Paragraph and character positions count from 0.
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

#include "toolkit/dlg_impl.h"

namespace {

// Yields null once the control window has been destroyed, so every caller below turns into a no-op
// (or returns its empty value) for a dead text edit.
QPlainTextEdit* Edit(TXEDIT tx) {
  if (!tx || !XvtWin(tx->ctl)) return nullptr;
  return tx->edit.data();
}

// A document always holds at least one block, and a block's length counts its closing separator,
// so one block of length 1 means no text at all.
bool Empty(QPlainTextEdit* e) {
  QTextDocument* d = e->document();
  return d->blockCount() == 1 && d->firstBlock().length() <= 1;
}

// Position in the document of (par, ch), clamped to the text.
int Position(QPlainTextEdit* e, int par, int ch) {
  QTextDocument* d = e->document();
  int n = d->blockCount();
  par = std::clamp(par, 0, n - 1);
  QTextBlock b = d->findBlockByNumber(par);
  return b.position() + std::clamp(ch, 0, b.length() - 1);
}

}  // namespace

TXEDIT xvt_win_get_tx(WINDOW win, int32_t cid) {
  DlgControl* c = DlgCtl(xvt_win_get_ctl(win, cid));
  // The TXEDIT belongs to the control's record and is handed out as a borrowed pointer; null when
  // the control is not a text edit.
  return c && c->tx ? c->tx.get() : nullptr;
}

TXEDIT xvt_tx_create(WINDOW win, const RCT* rct, bool read_only) {
  // The text edit is made as an ordinary control; its TXEDIT comes from the control record that
  // creation filled in.
  WINDOW ctl = xvt_ctl_create(win, WC_TEXTEDIT, 0, rct, "", read_only ? CTLF_READONLY : 0);
  DlgControl* c = DlgCtl(ctl);
  return c && c->tx ? c->tx.get() : nullptr;
}

void xvt_tx_destroy(TXEDIT tx) {
  if (tx && XvtWin(tx->ctl)) xvt_vobj_destroy(tx->ctl);
}

WINDOW xvt_tx_get_win(TXEDIT tx) { return tx && XvtWin(tx->ctl) ? tx->ctl : nullptr; }

// Newlines become spaces so that one call adds exactly one paragraph. A par outside 0..n-1
// appends; otherwise the text goes in before paragraph par, which moves down to par + 1.
bool xvt_tx_add_par(TXEDIT tx, int par, const char* text) {
  QPlainTextEdit* e = Edit(tx);
  if (!e) return false;
  DlgQuietScope quiet;
  QString t = QString::fromUtf8(text ? text : "");
  t.replace('\n', ' ');
  QTextDocument* d = e->document();
  int n = xvt_tx_get_num_pars(tx);
  QTextCursor cur(d);
  if (n == 0) {
    // The empty document's one block becomes the first paragraph.
    cur.insertText(t);
    // An empty document cannot show whether it holds one empty paragraph or none, so the flag
    // records that an empty first paragraph was added.
    tx->emptyPar = t.isEmpty();
  } else if (par < 0 || par >= n) {
    cur.movePosition(QTextCursor::End);
    cur.insertBlock();
    cur.insertText(t);
  } else {
    // Text is written at the start of block par and then split off with a new block, so the old
    // paragraph's text ends up in the block after it.
    cur.setPosition(d->findBlockByNumber(par).position());
    cur.insertText(t);
    cur.insertBlock();
  }
  return true;
}

bool xvt_tx_rem_par(TXEDIT tx, int par) {
  QPlainTextEdit* e = Edit(tx);
  int n = xvt_tx_get_num_pars(tx);
  // The count is taken before the editor is checked; with no editor it is 0, so any par is
  // refused.
  if (!e || par < 0 || par >= n) return false;
  DlgQuietScope quiet;
  QTextDocument* d = e->document();
  QTextBlock b = d->findBlockByNumber(par);
  QTextCursor cur(d);
  // Removing the only paragraph empties the document and drops the flag, so the count reads 0
  // afterwards.
  if (n == 1) {
    cur.select(QTextCursor::Document);
    cur.removeSelectedText();
    tx->emptyPar = false;
    return true;
  }
  if (par == n - 1) {
    // The last paragraph takes the line break before it along.
    cur.setPosition(b.position() - 1);
    cur.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
  } else {
    // A paragraph before the last goes with its own separator: in "ab\ncd" paragraph 0 takes
    // positions 0 to 3, "ab\n".
    cur.setPosition(b.position());
    cur.setPosition(b.position() + b.length(), QTextCursor::KeepAnchor);
  }
  cur.removeSelectedText();
  return true;
}

int xvt_tx_get_num_pars(TXEDIT tx) {
  QPlainTextEdit* e = Edit(tx);
  if (!e) return 0;
  if (!Empty(e)) {
    // The flag only matters while the document is empty, so any text clears it.
    tx->emptyPar = false;
    return e->document()->blockCount();
  }
  return tx->emptyPar ? 1 : 0;
}

std::string xvt_tx_get_par(TXEDIT tx, int par) {
  QPlainTextEdit* e = Edit(tx);
  if (!e || par < 0 || par >= xvt_tx_get_num_pars(tx)) return {};
  return e->document()->findBlockByNumber(par).text().toUtf8().toStdString();
}

int xvt_tx_get_line(TXEDIT tx, int par, int line, char* buf, int size) {
  if (line != 0 || par < 0 || par >= xvt_tx_get_num_pars(tx)) return -1;
  std::string s = xvt_tx_get_par(tx, par);
  if (buf && size > 0) {
    size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
    std::memcpy(buf, s.data(), n);
    buf[n] = '\0';
  }
  return static_cast<int>(s.size());
}

void xvt_tx_clear(TXEDIT tx) {
  if (QPlainTextEdit* e = Edit(tx)) {
    DlgQuietScope quiet;
    e->clear();
    tx->emptyPar = false;
  }
}

void xvt_tx_set_text(TXEDIT tx, const char* text) {
  if (QPlainTextEdit* e = Edit(tx)) {
    DlgQuietScope quiet;
    e->setPlainText(QString::fromUtf8(text ? text : ""));
    tx->emptyPar = false;
  }
}

std::string xvt_tx_get_text(TXEDIT tx) {
  QPlainTextEdit* e = Edit(tx);
  return e ? e->toPlainText().toUtf8().toStdString() : std::string();
}

// The first point becomes the anchor and the second the cursor end; both are clamped to the text
// by Position.
void xvt_tx_set_sel(TXEDIT tx, int par1, int ch1, int par2, int ch2) {
  QPlainTextEdit* e = Edit(tx);
  if (!e) return;
  QTextCursor cur(e->document());
  cur.setPosition(Position(e, par1, ch1));
  cur.setPosition(Position(e, par2, ch2), QTextCursor::KeepAnchor);
  e->setTextCursor(cur);
}

// selectionStart and selectionEnd are ordered, so the first pair never lies after the second
// whichever way the user dragged. Every output is 0 without an editor; null outputs are skipped.
void xvt_tx_get_sel(TXEDIT tx, int* par1, int* ch1, int* par2, int* ch2) {
  QPlainTextEdit* e = Edit(tx);
  int p1 = 0, c1 = 0, p2 = 0, c2 = 0;
  if (e) {
    QTextCursor cur = e->textCursor();
    QTextDocument* d = e->document();
    QTextBlock b1 = d->findBlock(cur.selectionStart());
    QTextBlock b2 = d->findBlock(cur.selectionEnd());
    p1 = b1.blockNumber();
    c1 = cur.selectionStart() - b1.position();
    p2 = b2.blockNumber();
    c2 = cur.selectionEnd() - b2.position();
  }
  if (par1) *par1 = p1;
  if (ch1) *ch1 = c1;
  if (par2) *par2 = p2;
  if (ch2) *ch2 = c2;
}

void xvt_tx_move(TXEDIT tx, const RCT* rct) {
  if (tx && rct && XvtWin(tx->ctl)) xvt_vobj_move(tx->ctl, rct);
}

void xvt_tx_scroll_to_end(TXEDIT tx) {
  if (QPlainTextEdit* e = Edit(tx)) {
    e->moveCursor(QTextCursor::End);
    e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
  }
}

int xvt_tx_get_first_line(TXEDIT tx) {
  QPlainTextEdit* e = Edit(tx);
  return e ? e->verticalScrollBar()->value() : 0;
}

// The value given is the same scroll bar value that xvt_tx_get_first_line reports.
void xvt_tx_set_first_line(TXEDIT tx, int line) {
  QPlainTextEdit* e = Edit(tx);
  if (!e) return;
  // A hidden editor has not laid out its lines yet, so its bar has no range.
  e->ensurePolished();
  if (!e->isVisible()) {
    // A resize event of the unchanged size makes the editor lay out and give the bar its range, so
    // the value set next is not clamped to zero.
    QResizeEvent resized(e->size(), e->size());
    QCoreApplication::sendEvent(e, &resized);
  }
  e->verticalScrollBar()->setValue(line);
}

// Value changes report the new value with 65535 in the range slot, and range changes report 65535
// with the new maximum. Each call adds another pair of connections; earlier callbacks keep firing.
void xvt_tx_set_scroll_callback(TXEDIT tx, TX_SCROLL_CALLBACK callback, void* data) {
  QPlainTextEdit* e = Edit(tx);
  if (!e || !callback) return;
  QScrollBar* bar = e->verticalScrollBar();
  // The editor is the context object, so the connections end when the editor is destroyed.
  QObject::connect(bar, &QScrollBar::valueChanged, e, [tx, callback, data](int v) { callback(tx, v, 65535, data); });
  QObject::connect(bar, &QScrollBar::rangeChanged, e,
                   [tx, callback, data](int, int high) { callback(tx, 65535, high, data); });
}

int xvt_tx_get_view_height(TXEDIT tx) {
  QPlainTextEdit* e = Edit(tx);
  return e ? e->viewport()->height() : 0;
}

void xvt_tx_suspend(TXEDIT tx) {
  // Updates are a plain switch, not a count: one resume undoes any number of suspends.
  if (QPlainTextEdit* e = Edit(tx)) e->setUpdatesEnabled(false);
}

void xvt_tx_resume(TXEDIT tx) {
  if (QPlainTextEdit* e = Edit(tx)) e->setUpdatesEnabled(true);
}

void xvt_tx_set_focus(TXEDIT tx) {
  if (tx && XvtWin(tx->ctl)) xvt_scr_set_focus_vobj(tx->ctl);
}
