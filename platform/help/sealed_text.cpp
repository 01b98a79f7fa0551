#include "platform/help/sealed_text.h"

SealedDocument::SealedDocument(QObject* parent) : QTextDocument(parent) {
    // The last resort QTextDocument::resource asks after loadResource.
    setResourceProvider([](const QUrl&) { return QVariant(); });
}

QVariant SealedDocument::loadResource(int, const QUrl&) { return {}; }

SealedBrowser::SealedBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setDocument(new SealedDocument(this));
}

QVariant SealedBrowser::loadResource(int, const QUrl&) { return {}; }
