// IC Sequence Index and IC Sequence Position: the terminals through which
// the Array Sequencer tells the inner circuit which repetition (1, 2, ...)
// and which element position (an array id) it is running. They compute
// nothing: the sequencer writes their output and calls their publication.
#pragma once

#include "core/dispatch.h"
#include "core/part.h"
#include "toolkit/xvt.h"

inline constexpr int SEQUENCEINDEX_TYPE = 274;
inline constexpr int SEQUENCEPOS_TYPE = 275;

void RegisterIcSequenceParts();

void IcSequenceIndexCreate(WINDOW win);
void IcSequenceIndexLayout(WINDOW win, int i);
void IcSequenceIndexDraw(WINDOW win, int i, const RCT* clip);
void IcSequenceIndexOutline(WINDOW win, int i);
int IcSequenceIndexHitTest(WINDOW win, int i, PNT pt);
int IcSequenceIndexDialog(WINDOW win, int i);
void IcSequenceIndexTickPropagate(WINDOW win, Part* parts, int count, int i);

void IcSequencePositionCreate(WINDOW win);
void IcSequencePositionLayout(WINDOW win, int i);
void IcSequencePositionDraw(WINDOW win, int i, const RCT* clip);
void IcSequencePositionOutline(WINDOW win, int i);
int IcSequencePositionHitTest(WINDOW win, int i, PNT pt);
int IcSequencePositionDialog(WINDOW win, int i);
void IcSequencePositionTickPropagate(WINDOW win, Part* parts, int count, int i);
