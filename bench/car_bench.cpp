// Cars on a road network: ticks per second of a workspace with N digital
// car icons (each running its own inner circuit: a template whose Forward is
// held by a Constant) spread over a grid of 12 long roads with signal lights
// and barriers, without a window. Every 100 ticks the cars go back to their
// start (not timed), so that a run measures driving, not a crowd at the edge. The cost per tick should grow about
// linearly with the number of cars: each car looks only at the cars in the
// grid cells around it.
#include <benchmark/benchmark.h>

#include "bench_parts.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "arrays/arraylist.h"
#include "core/dispatch.h"
#include "core/parts_array.h"
#include "core/parts_index.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "sim/car.h"
#include "sim/sim.h"
#include "toolkit/xvt_test.h"

namespace {

constexpr int kConstant = 22;

Part& Add(Workspace& ws, int type, int x, int y) { return AddBenchPart(ws, type, x, y); }

// The inner circuit: a Constant 5 driving the template's Forward.
void GiveCircuit(Part& car) {
  SetPartsCapacity(&car.interior, &car.interiorCapacity, 2);
  InitPart(car.interior, 0);
  InitPart(car.interior, 1);
  car.interiorCount = 2;
  Part& c = car.interior[0];
  c.type = kConstant;
  c.pointCount = 1;
  c.setting = 5.0;
  c.term[0].value = 5.0;
  c.terminalCount = 1;
  c.term[0].isOutput = 1;
  c.hasValue = 1;
  Part& t = car.interior[1];
  t.type = SIM_DIGITAL_CAR_TEMPLATE;
  t.pointCount = 1;
  t.terminalCount = 12;
  t.inputCount = 5;
  for (int k = 0; k < 12; ++k) {
    t.term[k].isInput = k < 5;
    t.term[k].isOutput = k >= 5;
  }
  t.term[3].driven = 1;
  t.term[3].driverPart = 0;
  t.term[3].driverPin = 0;
}

struct Start {
  int32_t x, y;
  double setting;
  double state[32];
};

struct Network {
  Workspace ws{};
  std::vector<Start> start;

  explicit Network(int cars) {
    xvt_test_start(nullptr);
    InitPartClasses();
    ArrayListInit();
    InitWorkspaceData(&ws);
    ws.canvasWidth = ws.canvasHeight = 10000;
    // Six roads east-west and six north-south, 700 px apart.
    for (int k = 0; k < 12; ++k) {
      const int at = 1000 + 700 * (k % 6);
      Part& r = Add(ws, SIM_ROAD, k < 6 ? 200 : at, k < 6 ? at : 200);
      r.pointCount = 3;
      r.x[1] = k < 6 ? 5000 : at + 40;
      r.y[1] = k < 6 ? at + 40 : 5000;
      r.x[2] = k < 6 ? 9800 : at;
      r.y[2] = k < 6 ? at : 9800;
      r.setting = 45;
      r.setting2 = 34;
    }
    // Lights and barriers inside the blocks, where no car starts on them.
    for (int k = 0; k < 20; ++k) {
      Part& l = Add(ws, SIM_TRAFFIC_ICON, 1350 + 700 * (k % 5), 1350 + 700 * (k / 5 % 5));
      l.term[2 * (k % 4)].value = 5.0;
      Part& b = Add(ws, SIM_BARRIER, 1250 + 700 * (k % 5), 1450 + 700 * (k / 5 % 5));
      b.setting = 30;
    }
    // Cars 30 px apart along the roads, heading east or south; the lanes
    // start past the crossings' first block so that no two cars touch.
    for (int k = 0; k < cars; ++k) {
      const int road = k % 12, slot = k / 12;
      const int at = 1000 + 700 * (road % 6), along = 300 + 30 * slot;
      const bool east = road < 6;
      Part& c = Add(ws, SIM_DIGITAL_CAR_ICON, east ? along : at, east ? at : along);
      c.setting = east ? 1.5707963267948966 : 3.14159265358979;
      c.state[CAR_X] = c.state[CAR_LAST_PIXEL_X] = c.x[0];
      c.state[CAR_Y] = c.state[CAR_LAST_PIXEL_Y] = c.y[0];
      c.state[CAR_ROAD_INDEX] = -1.0;
      GiveCircuit(c);
    }
    NotePartLinksChanged();
    for (int i = 0; i < ws.partCount; ++i) {
      const Part& p = ws.parts[i];
      Start st{p.x[0], p.y[0], p.setting, {}};
      std::copy(p.state, p.state + 32, st.state);
      start.push_back(st);
    }
  }
  // Every car back to its start, so that no run drives them off the roads.
  void Restart() {
    for (int i = 0; i < ws.partCount; ++i) {
      Part& p = ws.parts[i];
      if (p.type != SIM_DIGITAL_CAR_ICON) continue;
      p.x[0] = start[i].x;
      p.y[0] = start[i].y;
      p.setting = start[i].setting;
      std::copy(start[i].state, start[i].state + 32, p.state);
    }
    car::MarkCarsMoved(ws.parts);
  }
  ~Network() {
    for (int i = 0; i < ws.partCount; ++i) FreePartResources(ws.parts, i);
    SetPartsCapacity(&ws.parts, &ws.capacity, 0);
  }
  void Tick() { AdvanceParts(nullptr, &ws, ws.parts, ws.partCount, 0.05); }
};

void BM_CarsTick(benchmark::State& state) {
  Network net(static_cast<int>(state.range(0)));
  net.Tick();  // the road samples are built once
  int ticks = 0;
  for (auto _ : state) {
    if (++ticks % 100 == 0) {
      state.PauseTiming();
      net.Restart();
      state.ResumeTiming();
    }
    net.Tick();
  }
  state.SetItemsProcessed(state.iterations());
  int corner = 0;
  for (int i = 0; i < net.ws.partCount; ++i)
    corner += net.ws.parts[i].type == SIM_DIGITAL_CAR_ICON && net.ws.parts[i].x[0] < 100 && net.ws.parts[i].y[0] < 100;
  state.counters["crashed at the end"] = corner;
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["car ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CarsTick)->Arg(250)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
