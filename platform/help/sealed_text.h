// A text browser that shows HTML and fetches nothing: no image, style sheet
// or page from a file, a URL or the program's compiled-in resources, and no
// link opened by itself. Clicks on links only reach anchorClicked.
//
// Three doors are shut, since Qt has three: the browser's loadResource, the
// document's loadResource (which would otherwise read local files for what
// the browser declined) and the layout's image handler (which loads a
// picture straight from its file name when the document has none). Pictures
// therefore take the room their width and height give them and show nothing.
// GUI thread only.
#pragma once

#include <QObject>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextObjectInterface>

class SealedDocument final : public QTextDocument {
public:
    explicit SealedDocument(QObject* parent);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

class BlankImageHandler final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit BlankImageHandler(QObject* parent) : QObject(parent) {}

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;
};

class SealedBrowser final : public QTextBrowser {
public:
    explicit SealedBrowser(QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;
};
