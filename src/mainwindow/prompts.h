// The window's questions and messages to the user (message boxes, the save dialog)
// behind a small interface, so that tests answer them without a modal loop.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QMessageBox;
class QWidget;

namespace turnavi::mainwindow {

struct SaveChoice {
  QString fileName;
  int type = 0;  // 1-based position of the chosen file type
};

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // A message box with an OK button only.
  virtual void message(QWidget* parent, const QString& text) = 0;
  // A message box for a failure: the error icon, an OK button only.
  virtual void error(QWidget* parent, const QString& text) = 0;
  // A message box with a short `summary` and a long `details` text (one line per item)
  // in a scrollable area below it, so that the box fits the screen however long the
  // list; an OK button only.
  virtual void details(QWidget* parent, const QString& summary, const QString& details) = 0;
  // The save dialog over `filters` (Qt filter texts) with `preselected` (1-based)
  // chosen, opened on `suggestedPath` (its folder, and its file name typed in);
  // nothing when the user cancelled.
  virtual std::optional<SaveChoice> askSaveFile(QWidget* parent, const QStringList& filters, int preselected,
                                                const QString& suggestedPath) = 0;
  // A question with "Evet" and "Hayır" ("Hayır" the default); true for "Evet".
  // Declines unless a stand-in says otherwise.
  virtual bool confirm(QWidget* /*parent*/, const QString& /*text*/) { return false; }
};

// Message boxes and the file dialog of the platform.
UserPrompts& systemPrompts();

// The box that systemPrompts().details shows (not yet shown; the caller owns it): the
// summary as its text, the details in the box's scrollable details area, opened.
QMessageBox* makeDetailsBox(QWidget* parent, const QString& summary, const QString& details);

}  // namespace turnavi::mainwindow
