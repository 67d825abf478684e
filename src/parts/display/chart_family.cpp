// The chart family's registration: the rows of the X Y Plotter, Scatter
// Chart, Pie Chart and Logic Analyzer, the menu entries that store a count
// before placing one, and the reset hooks of the charts that keep a picture.
#include "core/dispatch.h"
#include "core/family_hooks.h"
#include "core/workspace_menus.h"
#include "parts/display/chart_parts.h"

void RegisterChartParts() {
  const PartFamilyEntry rows[] = {{PIECHART_TYPE, PieChartClassInit()},
                                  {SCATTERCHART_TYPE, ScatterChartClassInit()},
                                  {CHART2_TYPE, XYPlotterClassInit()},
                                  {LOGICANALYZER_TYPE, LogicAnalyzerClassInit()},
                                  {SONOGRAPH_TYPE, SonographRecorderClassInit()}};
  RegisterPartFamily(rows);
  PartMenuHooks& menus = PartMenuHooksGet();
  menus.PieChartRememberSlices = PieChartRememberSlices;
  menus.ScatterChartSetSymbols = ScatterChartSetSymbols;
  menus.LogicAnalyzerRememberPens = LogicAnalyzerRememberPens;
  RegisterPartHook(PartHook::LogicAnalyzerResetAll, LOGICANALYZER_TYPE,
                   [](WINDOW win, Part*, int) { LogicAnalyzerResetAll(win); });
  RegisterPartHook(PartHook::SonographRecorderResetAll, SONOGRAPH_TYPE,
                   [](WINDOW win, Part*, int) { SonographRecorderResetAll(win); });
  RegisterPartHook(PartHook::XYPlotterResetAll, CHART2_TYPE, [](WINDOW win, Part*, int) { XYPlotterResetAll(win); });
}
