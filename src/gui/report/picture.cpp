/*
 * Registers each picture's image as an image resource of the document, under the picture's name as
 * its URL.
 */
#include "report/picture.h"

#include <QTextDocument>
#include <QUrl>

namespace brumalo::report {

void addPictures(const std::vector<Picture>& pictures, QTextDocument& document) {
    for (const Picture& picture : pictures)
        document.addResource(QTextDocument::ImageResource, QUrl(picture.name), picture.image);
}

} // namespace brumalo::report
