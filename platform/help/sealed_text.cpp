#include "platform/help/sealed_text.h"

#include <QAbstractTextDocumentLayout>
#include <QTextImageFormat>

SealedDocument::SealedDocument(QObject* parent) : QTextDocument(parent) {
    // The last resort QTextDocument::resource asks after loadResource.
    setResourceProvider([](const QUrl&) { return QVariant(); });
    documentLayout()->registerHandler(QTextFormat::ImageObject, new BlankImageHandler(this));
}

QVariant SealedDocument::loadResource(int, const QUrl&) { return {}; }

QSizeF BlankImageHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    return {qMax(image.width(), 0.0), qMax(image.height(), 0.0)};
}

void BlankImageHandler::drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) {}

SealedBrowser::SealedBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setDocument(new SealedDocument(this));
}

QVariant SealedBrowser::loadResource(int, const QUrl&) { return {}; }
