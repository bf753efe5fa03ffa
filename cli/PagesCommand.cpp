/*
 * Runs two commands over a level's textures, one saving its pages as pictures and the other
 * listing its object textures as text. Both load all pages before asking the textures for
 * anything, and build the same outlines from the object textures. Problems with single pages or
 * pieces become messages and a status of 1, while the remaining output is still produced.
 */
#include "cli/PagesCommand.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <optional>

#include "base/Errors.h"
#include "base/WholeFile.h"
#include "paint/PagePicture.h"
#include "paint/SavePicture.h"
#include "render/PagePieces.h"

namespace facetwell {

namespace {

// Two digits are a minimum: page 7 gives "page-07.png", page 123 gives "page-123.png".
std::string PageFileName(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%02d.png", page);
  return name;
}

}  // namespace

int RunPages(const LevelData& level, LevelTextures& textures, const std::string& folder,
             bool outlines, std::ostream& out, std::ostream& err) {
  int status = 0;
  // Records a failure without stopping; once status is 1 nothing sets it back to 0.
  auto fail = [&](const std::string& message) {
    err << "facetwell-cli: " << message << '\n';
    status = 1;
  };
  textures.LoadAllPages(level);
  std::vector<PieceOutline> pieces;
  if (outlines) {
    if (const auto& problem = textures.ObjectTexturesProblem()) {
      fail(problem->what());
    } else {
      // When the object textures have a problem, pieces stays empty and the pages are still
      // written.
      pieces = ObjectPieces(textures.ObjectTextures(), level.version, level.pageCount);
      if (const auto problem = PiecesProblem(pieces, level.fileName)) fail(problem->what());
    }
  }
  // Optional so that it can be made inside the try and still be reached after the loop.
  std::optional<MadeFolders> made;
  try {
    made.emplace(folder);
  } catch (const RunError& error) {
    fail(error.what());
    return status;
  }
  for (int page = 0; page < level.pageCount; ++page) {
    const Texel* texels = textures.Page(page);
    if (texels == nullptr) {
      // The pages after one that cannot be read cannot be either: one message for them all.
      if (const auto problem = textures.PageProblem(page)) fail(problem->what());
      break;
    }
    const QImage image = outlines ? PageWithOutlines(texels, pieces, page) : PageImage(texels);
    const std::string path = QDir(QString::fromStdString(folder))
                                 .filePath(QString::fromStdString(PageFileName(page)))
                                 .toStdString();
    try {
      SavePicture(image, QString::fromStdString(path));
    } catch (const RunError& error) {
      fail(error.what());
      // Only this page is lost, and its path is not printed.
      continue;
    }
    out << path << '\n';
  }
  if (status != 0) made->Discard();
  return status;
}

int RunPieces(const LevelData& level, LevelTextures& textures, std::ostream& out,
              std::ostream& err) {
  textures.LoadAllPages(level);
  // Without object textures there is nothing to list, so this goes to the caller instead of err.
  if (const auto& problem = textures.ObjectTexturesProblem()) Raise(*problem);
  const std::vector<PieceOutline> pieces =
      ObjectPieces(textures.ObjectTextures(), level.version, level.pageCount);
  // Sized by the piece count, since the loop below reads uses.faces by piece index.
  const PieceUses uses = CountPieceUses(level, pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    out << PieceLine(pieces[i]) << ", used by " << uses.faces[i] << " faces\n";
  }
  int status = 0;
  if (const auto problem = PiecesProblem(pieces, level.fileName)) {
    err << "facetwell-cli: " << problem->what() << '\n';
    status = 1;
  }
  for (const std::string& problem : uses.problems) {
    err << "facetwell-cli: faces not counted in " << problem << '\n';
    status = 1;
  }
  return status;
}

}  // namespace facetwell
