// The FBA's RAGH, BAC, documentation, Lustre and Esterel texts, byte for
// byte: no tool here reads them.
#include <gtest/gtest.h>

#include <sstream>

#include "fba_reference.h"

namespace {

using names = std::list<std::string>;

using Small = fba_small;

// Runs a writer into a string stream and returns the text, so each writer call can be compared as
// one string.
template <class Put>
std::string text_of(Put put) {
  std::ostringstream os;
  put(os);
  return os.str();
}

TEST(FBAWritersText, SmallAutomaton) {
  Small s;
  // RAGH lists each register as "name: initial: next net". Inputs and outputs have their own
  // header lines.
  EXPECT_EQ(text_of([&](std::ostream& os) { s.fba.RAGH_put(os, 1); }),
            "module m:\nInput: x;\nOutput: go;\n\nMealy Machine\nRegister:\n"
            "  Xa: 1: Xanext;\n\n  Xanext= not x;\n\n  go= Xa and x;\n\nend\n\n");
  EXPECT_EQ(text_of([&](std::ostream& os) { s.fba.BAC_put(os, 1); }),
            "state Xa;\ninputs x;\nlocals Xanext, go;\n\ninitial Xa;\n\ntransition\n"
            "Xa'= Xanext;\n\ndefinitions\nXanext= not x;\n\ngo= Xa and x;\n\n");
  // The documentation labels are French. Each next-state equation is followed by the terms it was
  // built from.
  EXPECT_EQ(text_of([&](std::ostream& os) { s.fba.DOC_put(os, 1); }),
            "nom de l'automate: \"m\"\n\n"
            "Entree(s) booleenne(s): x\n\n"
            "Sortie(s) booleenne(s): go\n\n"
            "Variable(s) locale(s): Xa, Xanext\n\n"
            "Bascule(s) D: \n"
            "  Xa: valeur initiale :1, nouvelle valeur sur front: Xanext\n\n"
            "Equation(s) d'etat futur associee(s):\n"
            "  Xanext= not x\n"
            "   construit a partir de:\n"
            "      Xanext0= Xa and x\n"
            "      Xanext1= Xa and not x\n\n"
            "Emission de(s) sortie(s):\n"
            " go= Xa and x\n\n"
            "fin de la documentation ...\n\n");
  EXPECT_EQ(text_of([&](std::ostream& os) { s.fba.LUSTRE_put(os, 1); }),
            "node m(x: bool)\n     returns (go: bool);\n\nvar Xa, Xanext :bool;\n\nlet\n"
            "  Xa= true-> pre(Xanext);\n\n  Xanext= not x;\n\n  go= Xa and x;\n\ntel\n\n");
  EXPECT_EQ(text_of([&](std::ostream& os) { s.fba.ESTEREL_put(os, 1); }),
            "module m:\n"
            "input x;\n\n"
            "output go;\n\n"
            "signal Xa, \n"
            "       Xanext in\n\n"
            "  [\n"
            "    emit Xa;\n"
            "    run my_pre [signal Xanext / S, Xa / preS]\n"
            "  ]\n"
            "  ||\n"
            "\n"
            "  loop\n"
            "    [\n"
            "    abort\n"
            "    [\n"
            "      present [ Xa and not x ] then \n"
            "        emit Xanext\n"
            "      end present\n"
            "    ] when [ Xa and x ]\n"
            "\n"
            "    ||\n"
            "    present [ Xa and x ] then \n"
            "      emit go\n"
            "    end present\n"
            "    ]\n"
            "  each tick\n\n"
            "end signal\nend module\n\n");
}

TEST(FBAWritersText, RaghRegistersAndEmptyParts) {
  std::set<int> init{1};
  FBA two("m", init, {}, names{}, names{"a", "b"});
  // Registers are separated by commas, and the last one ends with a semicolon. With no evolutions,
  // every next-state equation is 0.
  EXPECT_EQ(text_of([&](std::ostream& os) { two.RAGH_put(os, 0); }),
            "module m:\n\nMealy Machine\nRegister:\n  Xa: 0: Xanext,\n  Xb: 1: Xbnext;\n\n"
            "  Xanext= 0;\n  Xbnext= 0;\n\n\nend\n\n");
  FBA stateless("n", init, {}, names{"go"}, names{});
  // With no state variables the Register section is empty, but its blank lines stay.
  EXPECT_EQ(text_of([&](std::ostream& os) { stateless.RAGH_put(os, 0); }),
            "module n:\nOutput: go;\n\nMealy Machine\nRegister:\n\n\n  go= 0;\n\nend\n\n");
}

TEST(FBAWritersText, BacDeclarationsAndInitialState) {
  std::set<int> init{0};
  FBA two("m", init, {}, names{"go"}, names{"a", "b"});
  // The initial state is written as a product over all state variables. Here Xa is positive and Xb
  // negated.
  EXPECT_EQ(text_of([&](std::ostream& os) { two.BAC_put(os, 0); }),
            "state Xa, Xb;\nlocals Xanext, Xbnext, go;\n\ninitial Xa and not Xb;\n\ntransition\n"
            "Xa'= Xanext;\nXb'= Xbnext;\n\ndefinitions\nXanext= 0;\nXbnext= 0;\n\ngo= 0;\n\n");
  // Without state variables the initial state is the empty product.
  FBA stateless("n", init, {FSM_input(FSM_bool, "x")}, names{"go"}, names{});
  // With no state variables the product is empty and is written as 1.
  EXPECT_EQ(text_of([&](std::ostream& os) { stateless.BAC_put(os, 0); }),
            "inputs x;\nlocals go;\n\ninitial 1;\n\ntransition\n\ndefinitions\n\ngo= 0;\n\n");
  FBA empty("e", init, {}, names{}, names{});
  // An automaton with no inputs, outputs or state still writes the four section lines.
  EXPECT_EQ(text_of([&](std::ostream& os) { empty.BAC_put(os, 0); }),
            "initial 1;\n\ntransition\n\ndefinitions\n\n\n");
}

TEST(FBAWritersText, DocumentationOfAnEmptyAutomaton) {
  std::set<int> init;
  FBA empty("e", init, {}, names{}, names{});
  // The "Aucune" lines stand in for the input and output lists, and no local-variable line
  // appears.
  EXPECT_EQ(text_of([&](std::ostream& os) { empty.DOC_put(os, 0); }),
            "nom de l'automate: \"e\"\n\nAucune Entree ...\n\nAucune Sortie ...\n\n"
            "Bascule(s) D: \n\nEquation(s) d'etat futur associee(s):\n\n"
            "Emission de(s) sortie(s):\n\nfin de la documentation ...\n\n");
}

TEST(FBAWritersText, LustreNodes) {
  std::set<int> init{0};
  FBA fresh("m", init, {FSM_input(FSM_pure, "go"), FSM_input(FSM_integer, "stop")}, names{"ring"},
            names{"s"});
  // The integer input "stop" is declared bool alongside "go" in the node header.
  EXPECT_EQ(text_of([&](std::ostream& os) { fresh.LUSTRE_put(os, 0); }),
            "node m(go, stop: bool)\n     returns (ring: bool);\n\nvar Xs, Xsnext :bool;\n\nlet\n"
            "  Xs= true-> pre(Xsnext);\n\n  Xsnext= 0;\n\n  ring= 0;\n\ntel\n\n");
  FBA empty("e", init, {}, names{}, names{});
  // With no inputs or outputs, the node line has no parameter list and the var section is absent.
  EXPECT_EQ(text_of([&](std::ostream& os) { empty.LUSTRE_put(os, 0); }),
            "node e\n\n\nlet\n\n\n\ntel\n\n");
  // Inputs without actions: two empty lines after the first line as well.
  FBA quiet("q", init, {FSM_input(FSM_pure, "go")}, names{}, names{"s"});
  EXPECT_EQ(text_of([&](std::ostream& os) { quiet.LUSTRE_put(os, 0); })
                .rfind("node q(go: bool)\n\n\nvar Xs, Xsnext :bool;\n\nlet\n", 0),
            0u);
  // A constant stays "0" or "1".
  bddpp_manager* m = fresh.get_manager();
  fresh.add_evolution(FBA_real_transition(&fresh, 1, 1, nullptr, m->Bdd_one()));
  fresh.add_evolution(FBA_real_transition(&fresh, 0, 1, nullptr, m->Bdd_one()));
  // Both states go to 1 under every input, so the next-state function is the constant 1 and is
  // written as "1".
  EXPECT_NE(text_of([&](std::ostream& os) { fresh.LUSTRE_put(os, 0); }).find("  Xsnext= 1;\n"),
            std::string::npos);
}

TEST(FBAWritersText, EsterelConditionsAndDeclarations) {
  std::set<int> init;
  FBA fba("m", init, {FSM_input(FSM_pure, "a"), FSM_input(FSM_pure, "b")},
          names{"never", "always"}, names{"s", "t"});
  bddpp_manager* m = fba.get_manager();
  // Action 1 ("always") is set in all four states of s and t, so its condition reduces to tick.
  fba.add_Moore_action(0, 1, m->Bdd_one());
  fba.add_Moore_action(1, 1, m->Bdd_one());
  fba.add_Moore_action(2, 1, m->Bdd_one());
  fba.add_Moore_action(3, 1, m->Bdd_one());
  const std::string t = text_of([&](std::ostream& os) { fba.ESTEREL_put(os, 0); });
  EXPECT_EQ(0u, t.rfind(
            "module m:\ninput a, \n       b;\n\noutput never, \n        always;\n\n"
            "signal Xs, \n       Xt, \n       ", 0))
      << t;
  EXPECT_NE(t.find("Xsnext, \n       Xtnext in\n\n  [\n    run my_pre [signal Xsnext / S, Xs / preS]\n"
                   "  ]\n  ||\n  [\n"),
            std::string::npos)
      << t;
  // With an empty initial set, the initial block emits nothing, so no "emit Xs;" appears.
  EXPECT_EQ(t.find("emit Xs;"), std::string::npos);
  EXPECT_NE(t.find("      present [ not tick ] then \n        emit Xtnext\n      end present\n"
                   "    ] when [ not tick ]\n\n    ||\n    present [ tick ] then \n"
                   "      emit always\n    end present\n    ]\n  each tick\n"),
            std::string::npos)
      << t;
  // An action with no Moore or Mealy term gets no emit at all.
  EXPECT_EQ(t.find("emit never"), std::string::npos);

  FBA bare("e", init, {}, names{"go"}, names{});
  // With no state and no inputs, the signal block has no declarations, but "end signal" is still
  // written.
  EXPECT_EQ(text_of([&](std::ostream& os) { bare.ESTEREL_put(os, 0); }),
            "module e:\n\n\noutput go;\n\n\n  loop\n    [\n\n    ]\n  each tick\n\n"
            "end signal\nend module\n\n");
  // The constant BDDs become "not tick" and "tick", as the conditions in the Esterel text above
  // show.
  EXPECT_EQ(local_FSM_bddtoexpesterel(m, m->Bdd_zero(), 0), "not tick");
  EXPECT_EQ(local_FSM_bddtoexpesterel(m, m->Bdd_one(), 0), "tick");
  EXPECT_EQ(local_FSM_bddtoexpesterel(
                m, m->Bdd_and(m->Bdd_var_by_name("a"), m->Bdd_not(m->Bdd_var_by_name("Xs"))), 1),
            "not Xs and a");
}

}  // namespace
