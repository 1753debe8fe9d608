// The options dialog; see options_dialog.h.
#include "mainwindow/options_dialog.h"

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>

#include "appcore/directory_news.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "mainwindow/twips.h"
#include "search/search_history.h"

namespace turnavi::mainwindow {

namespace k = turnavi::settings;

namespace {
// Positions in twips. A page that is not current is parked at kHiddenLeft, far off-screen, rather
// than hidden.
constexpr double kPageLeft = 210;
constexpr double kHiddenLeft = -20000;
}  // namespace

frmOptions::frmOptions(SettingsStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), store_(store) {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(QStringLiteral("Seçenekler"));
  setModal(true);
  // Converts the twip layout to pixels for the screen the dialog is on.
  const TwipsScale s = TwipsScale::fromScreen(screen());
  Placement place(s);
  setFixedSize(s.toPixelsX(6150), s.toPixelsY(4920));

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("tbsOptions"));
  const int tab = tabs_->addTab(QStringLiteral("Bağlantı"));
  tabs_->setTabData(tab, QStringLiteral("Connection"));
  tabs_->setTabToolTip(tab, QStringLiteral("Bağlantı ayarları"));
  place.place(tabs_, {105, 120, 5895, 360});
  auto* tabFrame = new QFrame(this);
  tabFrame->setFrameShape(QFrame::StyledPanel);
  place.place(tabFrame, {105, 450, 5895, 3915});
  // Sends the border frame behind the pages placed after it.
  tabFrame->lower();

  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("picOptions0"));
  place.place(page, {kPageLeft, 480, 5685, 3780});
  pages_.append(page);

  auto* frame = new QGroupBox(QStringLiteral("Proxy Ayarları"), page);
  place.place(frame, {210, 255, 4815, 3105});
  checkProxy_ = new QCheckBox(QStringLiteral("Proxy Server Kullan"), frame);
  checkProxy_->setObjectName(QStringLiteral("CheckProxy"));
  place.place(checkProxy_, {240, 360, 2535, 255});
  frameProxy_ = new QWidget(frame);
  frameProxy_->setObjectName(QStringLiteral("FrameProxy"));
  // Holds the address and port fields; it is enabled and disabled together with the proxy box.
  place.place(frameProxy_, {240, 720, 4455, 495});
  auto* l1 = new QLabel(QStringLiteral("Adres:"), frameProxy_);
  place.place(l1, {0, 0, 615, 285});
  txtAdress_ = new QLineEdit(frameProxy_);
  txtAdress_->setObjectName(QStringLiteral("txtProxyAdress"));
  place.place(txtAdress_, {600, 0, 2055, 315});
  auto* l2 = new QLabel(QStringLiteral("Port:"), frameProxy_);
  place.place(l2, {2880, 0, 555, 285});
  txtPort_ = new QLineEdit(frameProxy_);
  txtPort_->setObjectName(QStringLiteral("txtProxyPort"));
  place.place(txtPort_, {3480, 0, 615, 315});

  // Said here rather than in a box over the dialog: the field in question keeps the focus.
  lblProblem_ = new QLabel(frame);
  lblProblem_->setObjectName(QStringLiteral("lblProxyProblem"));
  lblProblem_->setWordWrap(true);
  QPalette warn = lblProblem_->palette();
  // The warning sentence is drawn in dark red.
  warn.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
  lblProblem_->setPalette(warn);
  lblProblem_->hide();
  place.place(lblProblem_, {240, 1260, 4455, 615});

  checkNoHistory_ = new QCheckBox(QStringLiteral("Arama geçmişini tutma"), page);
  checkNoHistory_->setObjectName(QStringLiteral("CheckNoHistory"));
  place.place(checkNoHistory_, {240, 3420, 4455, 255});

  addNewspapersPage(place);

  cmdOK_ = new QPushButton(QStringLiteral("TAMAM"), this);
  place.place(cmdOK_, {2490, 4455, 1095, 375});
  cmdCancel_ = new QPushButton(QStringLiteral("İPTAL"), this);
  place.place(cmdCancel_, {3720, 4455, 1095, 375});
  cmdApply_ = new QPushButton(QStringLiteral("UYGULA"), this);
  place.place(cmdApply_, {4920, 4455, 1095, 375});
  // None of the three buttons becomes the default when it gets focus.
  for (QPushButton* b : {cmdOK_, cmdCancel_, cmdApply_}) b->setAutoDefault(false);

  connect(checkProxy_, &QCheckBox::toggled, frameProxy_, &QWidget::setEnabled);
  // A sentence about the fields goes as soon as they change.
  connect(checkProxy_, &QCheckBox::toggled, lblProblem_, &QWidget::hide);
  connect(txtAdress_, &QLineEdit::textEdited, lblProblem_, &QWidget::hide);
  connect(txtPort_, &QLineEdit::textEdited, lblProblem_, &QWidget::hide);
  // OK closes the dialog only when the values were stored. Apply stores the values but leaves the
  // dialog open, showing the problem sentence when storing fails.
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    if (SaveOptions()) accept();
  });
  connect(cmdApply_, &QPushButton::clicked, this, [this] { SaveOptions(); });
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
    // Sets the current tab explicitly, then moves the pages to match it.
    tabs_->setCurrentIndex(index);
    showPageOfTab();
  });

  // Load: centred on the screen, the stored values, the frame enabled with the box.
  if (const QScreen* scr = screen()) {
    const QRect g = scr->geometry();
    // Centres the dialog. Example: a 1920-pixel-wide screen at x 0 and a 410-pixel dialog give x =
    // (1920 - 410) / 2 = 755.
    move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
  }
  const QString on = store_.read(k::kProxyOn);
  txtAdress_->setText(store_.read(k::kHttpHost));
  txtPort_->setText(store_.read(k::kHttpPort));
  // Only the exact stored text "On" ticks the box; any other value, including an empty one, leaves
  // it unticked.
  checkProxy_->setChecked(on == QLatin1String("On"));
  // Set by hand because toggled does not fire when the box stays unticked, so the connection alone
  // would leave the fields enabled.
  frameProxy_->setEnabled(checkProxy_->isChecked());
  checkNoHistory_->setChecked(!SearchHistory(store_).enabled());
  const int refreshHours = directoryRefreshHours(store_);
  // A stored value of 0 or less means refresh is off. The spin box then shows
  // kDefaultRefreshHours, so ticking the box starts from that value. A stored 6 ticks the box and
  // shows 6.
  checkRefresh_->setChecked(refreshHours > 0);
  spinRefreshHours_->setValue(refreshHours > 0 ? refreshHours : kDefaultRefreshHours);
  spinRefreshHours_->setEnabled(checkRefresh_->isChecked());
  // Puts the first tab's page in place and parks the others off-screen.
  showPageOfTab();
}

void frmOptions::addNewspapersPage(Placement& place) {
  const int tab = tabs_->addTab(QStringLiteral("Gazeteler"));
  tabs_->setTabData(tab, QStringLiteral("Newspapers"));
  tabs_->setTabToolTip(tab, QStringLiteral("Gazetelerin yenilenmesi"));
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("picOptions1"));
  // The newspapers page starts parked off-screen until its tab is chosen.
  place.place(page, {kHiddenLeft, 480, 5685, 3780});
  pages_.append(page);
  checkRefresh_ = new QCheckBox(QStringLiteral("Gazeteleri arka planda yenile"), page);
  checkRefresh_->setObjectName(QStringLiteral("CheckDirectoryRefresh"));
  place.place(checkRefresh_, {240, 360, 4455, 255});
  spinRefreshHours_ = new QSpinBox(page);
  spinRefreshHours_->setObjectName(QStringLiteral("spnDirectoryRefreshHours"));
  spinRefreshHours_->setRange(1, 24);
  spinRefreshHours_->setSuffix(QStringLiteral(" saatte bir"));
  place.place(spinRefreshHours_, {600, 720, 1800, 315});
  auto* note = new QLabel(QStringLiteral("Turnavi açıkken başlıklar bu aralıkla yeniden alınır; favori gazete ve "
                                         "yazarlarınızın yeni yazıları bildirilir, son ziyaretinizden sonra gelen "
                                         "yazılar ağaçta kalın yazılır."),
                          page);
  note->setWordWrap(true);
  place.place(note, {240, 1200, 5200, 900});
  connect(checkRefresh_, &QCheckBox::toggled, spinRefreshHours_, &QWidget::setEnabled);
}

// QList::value gives nullptr for an index with no page.
QWidget* frmOptions::page(int index) const { return pages_.value(index); }

bool frmOptions::SaveOptions() {
  // A proxy that is on but cannot be used would silently leave every connection on the
  // system's configuration: say what is wrong and store nothing.
  if (checkProxy_->isChecked()) {
    // Checked only when the proxy is on; an unticked proxy stores its fields exactly as typed.
    const ProxyProblem problem = proxyProblem(txtAdress_->text(), txtPort_->text());
    if (problem != ProxyProblem::None) {
      lblProblem_->setText(proxyProblemText(problem));
      lblProblem_->show();
      // Focuses and selects the field at fault: the address when the host is missing, otherwise
      // the port.
      QLineEdit* field = problem == ProxyProblem::NoHost ? txtAdress_ : txtPort_;
      field->setFocus(Qt::OtherFocusReason);
      field->selectAll();
      return false;
    }
  }
  lblProblem_->hide();
  // "On" and "Off" are the texts the constructor and applyProxySettings compare against.
  store_.write(k::kProxyOn, checkProxy_->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
  store_.write(k::kHttpHost, txtAdress_->text());
  store_.write(k::kHttpPort, txtPort_->text());
  SearchHistory(store_).setEnabled(!checkNoHistory_->isChecked());  // off forgets the kept queries
  // Refresh switched off is stored as "0", which the constructor reads back as unticked.
  store_.write(k::kDirectoryRefreshHours,
               checkRefresh_->isChecked() ? QString::number(spinRefreshHours_->value()) : QStringLiteral("0"));
  // The store is written out first; then the proxy is applied so later connections use it at once.
  store_.sync();
  applyProxySettings(store_);
  return true;
}

ProxyProblem proxyProblem(const QString& host, const QString& port) {
  // A host that is only whitespace counts as missing. The host is checked first, so when both
  // fields are bad the result is NoHost.
  if (host.trimmed().isEmpty()) return ProxyProblem::NoHost;
  bool portOk = false;
  // Non-digit text fails to convert and gives BadPort, as do 0 and 70000. " 8080 " trims to 8080
  // and passes.
  const uint number = port.trimmed().toUInt(&portOk);
  if (!portOk || number < 1 || number > 65535) return ProxyProblem::BadPort;
  return ProxyProblem::None;
}

QString proxyProblemText(ProxyProblem problem) {
  switch (problem) {
    case ProxyProblem::NoHost:
      return QStringLiteral("Proxy sunucusunun adresini yazın.");
    case ProxyProblem::BadPort:
      return QStringLiteral("Port, 1 ile 65535 arasında bir sayı olmalı.");
    case ProxyProblem::None:
      break;
  }
  // None has no sentence and yields an empty string.
  return QString();
}

bool applyProxySettings(const SettingsStore& store) {
  const QString host = store.read(k::kHttpHost);
  const QString port = store.read(k::kHttpPort);
  // Runs the same check as the dialog on the stored values, so a bad stored proxy falls back to
  // the system configuration.
  if (store.read(k::kProxyOn) == QLatin1String("On") && proxyProblem(host, port) == ProxyProblem::None) {
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, host.trimmed(), static_cast<quint16>(port.trimmed().toUInt())));
    return true;
  }
  // Off, or not usable: the system's configuration, as without the setting.
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  return false;
}

void frmOptions::showPageOfTab() {
  const TwipsScale s = TwipsScale::fromScreen(screen());
  // Pages are moved rather than hidden. Each non-current page is also disabled, so keyboard focus
  // cannot reach controls that are off-screen.
  for (int i = 0; i < pages_.size(); ++i) {
    const bool shown = tabs_->currentIndex() == i;
    QWidget* p = pages_[i];
    // Only the horizontal position changes; each page keeps its y.
    p->move(s.toPixelsX(shown ? kPageLeft : kHiddenLeft), p->y());
    p->setEnabled(shown);
  }
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Tab: the next tab, the first after the last.
  if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
    // Wraps to the first tab: with two tabs, from index 1 the result is (1 + 1) % 2 = 0.
    tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % tabs_->count());
    showPageOfTab();
    return;
  }
  // Every other key gets the dialog's usual handling.
  QDialog::keyPressEvent(event);
}

}  // namespace turnavi::mainwindow
