// Where the newspapers directory comes from: the server's directory document
// (CGazeteler) or the feeds of a feed list (FeedListSource). Both hand over the same
// in-memory directory (DirectoryDocument), which the tree is built from; the window
// and the command line run either one the same way:
//
//   auto source = makeDirectorySource(store, developmentMode, dataFolder, url, channels);
//   connect(source.get(), &DirectorySource::progress, …);   // a state text
//   connect(source.get(), &DirectorySource::preparing, …);  // all arrived, being read
//   connect(source.get(), &DirectorySource::finished, …);   // the directory
//   connect(source.get(), &DirectorySource::failed, …);     // a Turkish reason
//   source->start();
//
// A run ends with exactly one of finished and failed, unless cancel() comes first:
// then nothing more of it is reported. No signal comes from inside start() or
// cancel(). finished's directory is a newspapers directory (isDirectory()); a body
// that is not one fails with kNotADirectoryText.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "core/settings_store.h"
#include "directory/directory_document.h"

namespace turnavi::transfer {
class TransferChannels;
}

namespace turnavi::directory {

class DirectorySource : public QObject {
  Q_OBJECT

 public:
  // The text shown while the arrived directory is read and the tree built.
  static const QString kPreparingText;
  // The failure reason for something that is not a newspapers directory.
  static const QString kNotADirectoryText;

  using QObject::QObject;
  ~DirectorySource() override;

  virtual void start() = 0;
  virtual void cancel() = 0;

 signals:
  void progress(const QString& text);
  // Everything has arrived; the directory is being read (kPreparingText was the
  // last progress text).
  void preparing();
  // notice: what the user should still be told although the directory came (feeds
  // that failed), with details (one line each) for a scrolling area; both empty
  // when all went well.
  void finished(std::shared_ptr<const DirectoryDocument> directory, const QString& notice, const QString& details);
  // reason: the Turkish text the user reads; details as for finished.
  void failed(const QString& reason, const QString& details);
};

enum class DirectorySourceKind { Server, Feeds };

// The source the settings choose (settings_keys.h: DirectorySource): "server" or
// "feeds"; otherwise the server in development mode (the test server stands in for
// the product server there), else the feeds.
DirectorySourceKind directorySource(const SettingsStore& store, bool developmentMode);
// The stored feed list; else, in development mode, the test server's sample list
// (http://localhost:8080/test/feeds/feeds.opml: outside hosts are not reached there),
// otherwise <data folder>/feeds.opml.
QString feedListLocation(const SettingsStore& store, const QString& dataFolder, bool developmentMode = false);

// The source the settings choose, ready to start: the server's document at
// directoryUrl on the directory channel (channels.InetPool(0), as "objGazeteler"),
// or the feed list of feedListLocation() fetched on channels of its own.
std::unique_ptr<DirectorySource> makeDirectorySource(const SettingsStore& store, bool developmentMode,
                                                     const QString& dataFolder, const QString& directoryUrl,
                                                     transfer::TransferChannels& channels);

}  // namespace turnavi::directory
