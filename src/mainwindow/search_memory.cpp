// History, saved searches and watches in the window; see search_memory.h.
#include "mainwindow/search_memory.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHostAddress>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QUrl>

#include "core/deployment.h"
#include "core/settings_store.h"
#include "search/search_engines.h"
#include "transfer/transfer_channels.h"

namespace turnavi::mainwindow {
namespace {

// The dialog that saves a search (its name, whether it is watched and how often) or,
// with `nameFixed`, changes a saved search's watch only.
std::optional<SaveSearchChoice> askSaveWithDialog(QWidget* owner, const SaveSearchChoice& initial,
                                                  bool nameFixed = false) {
  // Every widget is a child of the stack dialog and goes with it on return. The name returned is
  // trimmed, and the hours stay within kWatchMinHours to kWatchMaxHours.
  QDialog dialog(owner);
  dialog.setWindowTitle(nameFixed ? QStringLiteral("İzleme") : QStringLiteral("Aramayı kaydet"));
  auto* form = new QFormLayout(&dialog);
  auto* name = new QLineEdit(initial.name, &dialog);
  name->setObjectName(QStringLiteral("txtSavedSearchName"));
  name->setReadOnly(nameFixed);
  auto* watch = new QCheckBox(QStringLiteral("Yeni sonuçlar için izle"), &dialog);
  watch->setObjectName(QStringLiteral("chkWatch"));
  watch->setChecked(initial.watched);
  auto* hours = new QSpinBox(&dialog);
  hours->setObjectName(QStringLiteral("spnWatchHours"));
  hours->setRange(kWatchMinHours, kWatchMaxHours);
  hours->setValue(initial.everyHours);
  hours->setSuffix(QStringLiteral(" saatte bir"));
  hours->setEnabled(initial.watched);
  // The hours box can be changed only while watching is ticked; its value is returned either way.
  QObject::connect(watch, &QCheckBox::toggled, hours, &QWidget::setEnabled);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(nameFixed ? QStringLiteral("Tamam") : QStringLiteral("Kaydet"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(QStringLiteral("Adı:"), name);
  form->addRow(watch);
  form->addRow(QStringLiteral("Çalıştır:"), hours);
  form->addRow(buttons);
  // Cancel or closing the dialog gives no choice at all.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return SaveSearchChoice{name->text().trimmed(), watch->isChecked(), hours->value()};
}

}  // namespace

// A child of the window. The history reads and writes through `settings`, and the saved searches
// are kept in the store at `storePath`.
SearchMemory::SearchMemory(SettingsStore& settings, Services services, QWidget* window, const QString& storePath)
    : QObject(window), settings_(settings), services_(std::move(services)), window_(window), history_(settings),
      store_(storePath) {}

SearchMemory::~SearchMemory() = default;

// --- History ---

void SearchMemory::attachQueryBox(QLineEdit* box) {
  // The model belongs to this object and the completer to the box. Until this runs,
  // refreshCompleter does nothing.
  completions_ = new QStringListModel(this);
  completer_ = new QCompleter(completions_, box);
  completer_->setObjectName(QStringLiteral("historyCompleter"));
  // The model already holds the matches, folded the Turkish way, newest first.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setMaxVisibleItems(10);
  box->setCompleter(completer_);
  connect(box, &QLineEdit::textEdited, this, &SearchMemory::refreshCompleter);
}

// Connected to textEdited, so only the user's typing refreshes the list, not text the program
// sets. Blank input gives an empty list, which hides the popup.
void SearchMemory::refreshCompleter(const QString& typed) {
  if (!completions_) return;
  const QStringList matches = typed.trimmed().isEmpty() ? QStringList() : historyMatches(history_.entries(), typed);
  completions_->setStringList(matches);
  // Only what the user has not typed whole already.
  if (matches.isEmpty() || (matches.size() == 1 && matches.first() == typed)) {
    completer_->popup()->hide();
    return;
  }
  completer_->complete();
}

// Each search run from the window is passed to the history.
void SearchMemory::searched(const QString& query) { history_.add(query); }

void SearchMemory::historySettingChanged() {
  // Turning the history setting off also clears the entries already stored.
  if (!history_.enabled()) history_.clear();
}

// --- The menu ---

QMenu* SearchMemory::createMenu(QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("&Kayıtlı aramalar"), parent);
  menu->setObjectName(QStringLiteral("mnuSavedSearches"));
  // Filled when it opens, so that searches saved by the CLI meanwhile show too.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillMenu(menu); });
  // Filled once at once, so the actions exist before the menu is first shown.
  fillMenu(menu);
  return menu;
}

void SearchMemory::fillMenu(QMenu* menu) {
  // The sub-menus of the last filling belong to the menu; clear() leaves them.
  QList<QMenu*> oldSubMenus;
  for (QAction* a : menu->actions())
    if (a->menu() && a->menu()->parent() == menu) oldSubMenus.append(a->menu());
  menu->clear();
  // Deleted only after clear(), so no action remains that points at a deleted sub-menu.
  qDeleteAll(oldSubMenus);
  // Read once per filling; the run entries and every sub-menu come from this same snapshot.
  const SavedSearchStore::Contents contents = store_.read();
  for (const SavedSearch& s : contents.searches) {
    const QString caption = s.watched ? QStringLiteral("%1 (izleniyor)").arg(s.name) : s.name;
    QAction* run = menu->addAction(caption);
    run->setObjectName(QStringLiteral("mnuSavedSearchRun"));
    run->setProperty("savedSearch", s.name);
    run->setToolTip(s.query);
    // The request is copied at filling time. A run uses it even if the store changes before the
    // menu is filled again, and nothing runs without a runRequest service.
    connect(run, &QAction::triggered, this, [this, request = s.request()] {
      if (services_.runRequest) services_.runRequest(request);
    });
  }
  if (contents.searches.isEmpty()) {
    QAction* none = menu->addAction(QStringLiteral("(kayıtlı arama yok)"));
    none->setEnabled(false);
  }
  menu->addSeparator();
  QAction* save = menu->addAction(QStringLiteral("Aramayı kaydet..."));
  save->setObjectName(QStringLiteral("mnuSaveSearch"));
  connect(save, &QAction::triggered, this, &SearchMemory::saveCurrentSearch);

  QMenu* rename = menu->addMenu(QStringLiteral("Yeniden adlandır"));
  rename->menuAction()->setObjectName(QStringLiteral("mnuRenameSavedSearch"));
  QMenu* remove = menu->addMenu(QStringLiteral("Sil"));
  remove->menuAction()->setObjectName(QStringLiteral("mnuDeleteSavedSearch"));
  for (const SavedSearch& s : contents.searches) {
    QAction* r = rename->addAction(s.name);
    r->setProperty("savedSearch", s.name);
    connect(r, &QAction::triggered, this, [this, name = s.name] {
      const std::optional<QString> to = askNewName(name);
      // A cancelled dialog, a blank name or an unchanged name leaves the store alone.
      if (!to || to->trimmed().isEmpty() || *to == name) return;
      QString message;
      if (!store_.rename(name, *to, &message)) {
        // A failed rename that gives no message is reported as a name clash.
        tell(message.isEmpty() ? QStringLiteral("\"%1\" adında bir kayıtlı arama zaten var.").arg(to->trimmed())
                               : message);
        return;
      }
      if (!message.isEmpty()) tell(message);
      // The watch timings are keyed by name, so the scheduler is refreshed after a rename.
      reschedule();
      emit savedSearchesChanged();
    });
    QAction* d = remove->addAction(s.name);
    d->setProperty("savedSearch", s.name);
    connect(d, &QAction::triggered, this, [this, name = s.name] {
      const QString question = QStringLiteral("\"%1\" adlı kayıtlı arama silinsin mi?").arg(name);
      // The confirm service is used when set; otherwise the platform's yes/no question box is
      // shown.
      if (services_.confirm ? !services_.confirm(window_, question)
                            : QMessageBox::question(window_, QStringLiteral("Kayıtlı aramalar"), question) !=
                                  QMessageBox::Yes)
        return;
      QString message;
      // The result of the removal is not checked: any message is shown, and the schedule and
      // signal follow either way.
      store_.remove(name, &message);
      if (!message.isEmpty()) tell(message);
      reschedule();
      emit savedSearchesChanged();
    });
  }
  // Watching on or off and how often, for a search already saved.
  QMenu* watchMenu = menu->addMenu(QStringLiteral("İzleme ayarı"));
  watchMenu->menuAction()->setObjectName(QStringLiteral("mnuWatchSavedSearch"));
  for (const SavedSearch& s : contents.searches) {
    QAction* w = watchMenu->addAction(s.watched ? QStringLiteral("%1 (%2 saatte bir)").arg(s.name).arg(s.everyHours)
                                                : s.name);
    w->setProperty("savedSearch", s.name);
    connect(w, &QAction::triggered, this,
            [this, initial = SaveSearchChoice{s.name, s.watched, s.everyHours}] { changeWatch(initial); });
  }
  rename->setEnabled(!contents.searches.isEmpty());
  remove->setEnabled(!contents.searches.isEmpty());
  watchMenu->setEnabled(!contents.searches.isEmpty());

  menu->addSeparator();
  QAction* newOnes = menu->addAction(QStringLiteral("Son yeni sonuçları göster"));
  newOnes->setObjectName(QStringLiteral("mnuShowNewHits"));
  // Enabled only once a watch run has found new hits in this session.
  newOnes->setEnabled(lastNewRun_.has_value());
  connect(newOnes, &QAction::triggered, this, &SearchMemory::showLastNewRun);
  QAction* clear = menu->addAction(QStringLiteral("Geçmişi temizle"));
  clear->setObjectName(QStringLiteral("mnuClearHistory"));
  connect(clear, &QAction::triggered, this, [this] { history_.clear(); });
  // A damaged store is told once, not at every opening of the menu.
  if (!contents.problem.isEmpty() && contents.problem != toldProblem_) tell(contents.problem);
  // Also updated when there is no problem, so a problem that comes back after being cleared is
  // told again.
  toldProblem_ = contents.problem;
}

void SearchMemory::saveCurrentSearch() {
  if (!services_.currentRequest) return;
  const SearchRequest request = services_.currentRequest();
  if (request.text.trimmed().isEmpty()) {
    tell(QStringLiteral("Kaydetmek için önce arama kutusuna aranacak kelimeleri yazın."));
    return;
  }
  // The suggested name is the trimmed query, not watched, every 24 hours.
  const std::optional<SaveSearchChoice> choice = askSave(SaveSearchChoice{request.text.trimmed(), false, 24});
  if (!choice || choice->name.trimmed().isEmpty()) return;
  SavedSearch s;
  s.name = choice->name.trimmed();
  // The query is kept as typed; only the name is trimmed.
  s.query = request.text;
  s.mode = request.mode;
  s.engines = request.engines;
  s.hitsPerEngine = request.hitsPerEngine;
  s.watched = choice->watched;
  s.everyHours = choice->everyHours;
  QString message;
  if (!store_.save(s, &message)) {
    tell(message);
    return;
  }
  if (!message.isEmpty()) tell(message);
  reschedule();
  emit savedSearchesChanged();
}

void SearchMemory::changeWatch(const SaveSearchChoice& initial) {
  const std::optional<SaveSearchChoice> choice =
      services_.askWatch ? services_.askWatch(window_, initial) : askSaveWithDialog(window_, initial, true);
  // An answer that changes neither watching nor hours writes nothing.
  if (!choice || (choice->watched == initial.watched && choice->everyHours == initial.everyHours)) return;
  // Clamped because an askWatch service may return hours the dialog's range would not allow.
  const int hours = std::clamp(choice->everyHours, kWatchMinHours, kWatchMaxHours);
  QString message;
  bool found = false;
  // The callback changes only the search whose name matches, and returns true only then; found
  // records whether it existed.
  const bool written = store_.update(
      [&](QVector<SavedSearch>& searches) {
        for (SavedSearch& s : searches) {
          if (s.name != initial.name) continue;
          found = true;
          s.watched = choice->watched;
          s.everyHours = hours;
          return true;
        }
        return false;
      },
      &message);
  // A search that has gone meanwhile is reported by name when the store gave no message of its
  // own.
  if (!found && message.isEmpty())
    message = QStringLiteral("\"%1\" adlı kayıtlı arama artık yok.").arg(initial.name);
  if (!message.isEmpty()) tell(message);
  if (!written) return;
  reschedule();
  emit savedSearchesChanged();
}

// --- Watches ---

void SearchMemory::startWatching(std::vector<EngineDocument> documents, bool developmentMode,
                                 const QString& fileAccessEngines) {
  documents_ = std::move(documents);
  developmentMode_ = developmentMode;
  fileAccessEngines_ = fileAccessEngines;
  // The clock is made before the scheduler, which is built on it. A scheduler that already exists
  // is replaced along with its clock.
  clock_ = std::make_unique<SystemWatchClock>();
  scheduler_ = std::make_unique<WatchScheduler>(*clock_);
  connect(scheduler_.get(), &WatchScheduler::due, this, &SearchMemory::runWatch);
  // Set before reschedule, which does nothing while it is false; saves made before watching starts
  // schedule nothing.
  watching_ = true;
  reschedule();
}

void SearchMemory::reschedule() {
  if (!watching_) return;
  QVector<WatchTiming> timings;
  // Only watched searches are scheduled, each with its interval and last run.
  for (const SavedSearch& s : store_.read().searches)
    if (s.watched) timings.append({s.name, s.everyHours, s.lastRun});
  scheduler_->setWatches(timings);
}

void SearchMemory::runWatch(const QString& name) {
  // Built at the first due watch only, with the documents and settings kept by startWatching;
  // later runs reuse them.
  if (!runner_) {
    // The watches' own engines and channels, loaded at the first run: a watch never
    // disturbs the search the user is looking at.
    watchChannels_ = std::make_unique<transfer::TransferChannels>();
    if (developmentMode_) {
      const QUrl devServer(QStringLiteral("http://") + deployment::devServerHost);
      // In development mode secure traffic goes to the local fixtures, on the dev server's port or
      // 8080 when its host names none.
      watchChannels_->RouteSecureToFixtures(QHostAddress::LocalHost, static_cast<quint16>(devServer.port(8080)));
    }
    watchEngines_ = std::make_unique<SearchEngineModel>();
    LoadSearchEngines(*watchEngines_, *watchChannels_, documents_, true, QString(), fileAccessEngines_);
    runner_ = std::make_unique<WatchRunner>(*watchEngines_, store_);
    // Store problems met by a watch are reported through tell.
    connect(runner_.get(), &WatchRunner::storeProblem, this, &SearchMemory::tell);
    connect(runner_.get(), &WatchRunner::ran, this, [this](const WatchRun& run) {
      // A watch's first run only learns what there is: saved from the window, its hits
      // were just on the screen.
      if (run.fresh.isEmpty() || run.first) return;
      // Kept for the "Son yeni sonuçları göster" entry, which is enabled the next time the menu is
      // filled.
      lastNewRun_ = run;
      emit watchFoundNew(run);
    });
  }
  runner_->run(name);
}

void SearchMemory::showLastNewRun() {
  // Does nothing when no run found new hits or there is no showRun service.
  if (lastNewRun_ && services_.showRun) services_.showRun(*lastNewRun_);
}

// --- Questions ---

void SearchMemory::tell(const QString& text) {
  // Empty texts are skipped, so callers may pass a store message that may be empty.
  if (text.isEmpty()) return;
  if (services_.tell)
    services_.tell(window_, text);
  else
    QMessageBox::information(window_, QStringLiteral("Kayıtlı aramalar"), text);
}

std::optional<SaveSearchChoice> SearchMemory::askSave(const SaveSearchChoice& initial) {
  return services_.askSave ? services_.askSave(window_, initial) : askSaveWithDialog(window_, initial);
}

std::optional<QString> SearchMemory::askNewName(const QString& current) {
  // The service is used when set; otherwise an input dialog opens with the current name filled in.
  // Cancel gives nothing, and the name comes back untrimmed; the caller checks and trims it.
  if (services_.askNewName) return services_.askNewName(window_, current);
  bool ok = false;
  const QString name = QInputDialog::getText(window_, QStringLiteral("Yeniden adlandır"), QStringLiteral("Yeni adı:"),
                                             QLineEdit::Normal, current, &ok);
  if (!ok) return std::nullopt;
  return name;
}

}  // namespace turnavi::mainwindow
