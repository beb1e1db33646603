#include "ui/colors.h"

#include "ui/screen.h"

namespace pn {

namespace {
ColorPair accent;
ColorPair plainBar{kBlack, kLightGray};
}  // namespace

ColorPair& AccentColors() { return accent; }
ColorPair& PlainBarColors() { return plainBar; }

void UseColorSet() {
  accent = {kWhite, kRed};
  plainBar = {kBlack, kLightGray};
}

void UseMonoSet() {
  accent = {kBlack, kLightGray};
  plainBar = {kBlack, kLightGray};
}

}  // namespace pn
