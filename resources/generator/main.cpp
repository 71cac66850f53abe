// Regenerates the program's pictures: tessellon_make_assets <directory>
// writes about.jpg, tessellon.png and the larger icons there.  The build's
// tessellon_update_assets target runs it on the source tree's resources/.
#include "resources/generator/AssetFiles.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tessellon_make_assets <output directory>\n");
        return 2;
    }
    QString error;
    if (!assets::writeAssets(args.at(1), &error)) {
        std::fprintf(stderr, "tessellon_make_assets: %s\n", qPrintable(error));
        return 1;
    }
    const assets::AboutJpeg about = assets::makeAboutJpeg();
    std::printf("about.jpg: %lld bytes, quality %d, %d bytes of comment padding\n",
                static_cast<long long>(about.bytes.size()), about.quality, about.paddingBytes);
    std::printf("tessellon.png: 32 x 32, 256-colour palette\n");
    for (int side : assets::launcherIconSides)
        std::printf("%s: %d x %d, 256-colour palette\n", qPrintable(assets::iconFileName(side)), side, side);
    return 0;
}
