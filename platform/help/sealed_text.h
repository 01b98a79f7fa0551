// A text browser that shows HTML and fetches nothing: no image, style sheet
// or page from a file, a URL or the program's compiled-in resources, and no
// link opened by itself. Clicks on links only reach anchorClicked.
//
// Setting the browser's loadResource aside is not enough on its own: the
// document behind it would still read local files for a resource the browser
// declined. So the document is sealed too. GUI thread only.
#pragma once

#include <QTextBrowser>
#include <QTextDocument>

class SealedDocument final : public QTextDocument {
public:
    explicit SealedDocument(QObject* parent);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

class SealedBrowser final : public QTextBrowser {
public:
    explicit SealedBrowser(QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;
};
