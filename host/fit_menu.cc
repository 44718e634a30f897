#include "host/fit_menu.h"

#include "addinrt/sjis_text.h"
#include "graph/draw_commands.h"
#include "host/interactive_screen.h"
#include "host/menu_parts.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using util::Utf8ToCp932;

struct Model {
  graph::FitRequest request;
  const char* label;
};

std::vector<Model> Models() {
  std::vector<Model> m;
  static const char* const kPolynomials[] = {"1 poly1   Polynomial of degree 1", "2 poly2   Polynomial of degree 2",
                                             "3 poly3   Polynomial of degree 3", "4 poly4   Polynomial of degree 4",
                                             "5 poly5   Polynomial of degree 5"};
  for (int d = 1; d <= graph::kMaxPolynomialDegree; ++d) {
    m.push_back({{graph::FitModel::kPolynomial, d}, kPolynomials[d - 1]});
  }
  m.push_back({{graph::FitModel::kPower, 1}, "P power   EXP(p0 + p1 LN(X))"});
  m.push_back({{graph::FitModel::kExponential, 1}, "E exp     EXP(p0 + p1 X)"});
  m.push_back({{graph::FitModel::kLogarithmic, 1}, "L log     p0 + p1 LN(X)"});
  return m;
}

}  // namespace

MenuEnd RunFitMenu(MenuContext& ctx, int& last) {
  const int entry = ctx.ChosenEntry();
  if (entry == 0) {
    ctx.SetStatus(Utf8ToCp932("Curve: no data file to fit"));
    return MenuEnd::kClosed;
  }
  const std::vector<Model> models = Models();
  std::vector<PullDownItem> items;
  for (const Model& m : models) {
    items.push_back({Utf8ToCp932(m.label), std::string("Fit entry ") + std::to_string(entry) + " by " + (m.label + 10) +
                                               "; the result goes to the fit result (FITLEGEND, CALC)"});
  }
  const int r = PullDown(ctx, kBarFit, " Fit entry " + std::to_string(entry) + " ", items, last, true);
  if (r == -2) return MenuEnd::kLeft;
  if (r == -3) return MenuEnd::kRight;
  if (r < 0) return MenuEnd::kClosed;
  const graph::FitRequest& request = models[static_cast<size_t>(r)].request;
  const util::Result<graph::EntryFit> fit = graph::FitEntry(ctx.segment(), ctx.machine().files(), entry, request);
  // Digits enough to read in the status line; FITLEGEND shows them all.
  // A fit whose stored doubles miss its curve says so instead.
  if (fit.ok()) ctx.SetLastFit(graph::FittedEntry::Of(entry, ctx.segment().fitResult()));
  if (!fit.ok()) {
    ctx.SetStatus(Utf8ToCp932(fit.error()));
  } else if (std::optional<std::string> warning =
                 graph::FitPrecisionWarning(ctx.segment(), entry, request, fit->fit, true)) {
    ctx.SetStatus(Utf8ToCp932(*warning));
  } else {
    ctx.SetStatus(Utf8ToCp932(graph::FitSummary(entry, request, *fit, 6)));
  }
  return MenuEnd::kDone;
}

}  // namespace host
