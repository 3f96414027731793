/*
 * Registers the catcher for every scheme in kSchemes and removes it again on destruction; in
 * between, openUrl only stores the URLs.
 */
#include "tests/support/gui/UrlCatcher.h"

#include "tests/support/gui/GuiTest.h"

#include <QDesktopServices>

namespace orvane::test {

namespace {
const char* const kSchemes[] = {"file", "http", "https"};
}

UrlCatcher::UrlCatcher()
{
    guiApp();
    // The slot is looked up by name, so this string must match it.
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "openUrl");
}

UrlCatcher::~UrlCatcher()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::openUrl(const QUrl& url)
{
    opened_.push_back(url);
}

}  // namespace orvane::test
