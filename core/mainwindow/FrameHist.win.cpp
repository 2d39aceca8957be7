#include "core/mainwindow/FrameHist.h"

void TFrameHist::Publish(TPublisher<TFrameHist>& p) {
  p.Field(L"HistoryMemo", &TFrameHist::HistoryMemo);
  p.Field(L"CloseHistory", &TFrameHist::CloseHistory);
  p.Handler(L"CloseHistoryClick", &TFrameHist::CloseHistoryClick);
}

void TFrameHist::CloseHistoryClick(TObject*) {
  if (OnClose) OnClose();
}
