/*
 * Joins the header's constants into the note and the marked figures.
 */
#include "process_peers.h"

std::string PeerNote() {
  return std::string("Figures marked measured once elsewhere are constants, not measured by this run: ") + PeerRunDate + ", " + PeerRunSetUp + ".";
}

// PeerMark starts with its own space, so value needs none at its end.
std::string PeerFigure(const char* peer, const std::string& value) {
  return std::string(peer) + " " + value + PeerMark;
}
