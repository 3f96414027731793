#pragma once
// Catches what the program hands to the desktop's default opener
// (QDesktopServices::openUrl) for the schemes "file", "http" and "https",
// so tests see the address and no browser or viewer starts.

#include <QObject>
#include <QUrl>

#include <vector>

namespace orvane::test {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;

    const std::vector<QUrl>& opened() const { return opened_; }

public slots:
    void openUrl(const QUrl& url);

private:
    std::vector<QUrl> opened_;
};

}  // namespace orvane::test
