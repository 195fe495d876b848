%{
// The BLIF grammar. Each rule writes its trace line, then acts through the
// current reader; the reader holds what needs the BDD manager and the forest.
#include <cstdlib>
#include <FlexLexer.h>
#include "automaton/parse_blif.h"
%}

%code requires {
#include <list>
#include <string>
}

%code provides {
int bliflex(BLIFSTYPE* value);
}

%define api.prefix {blif}
%define api.pure full
%define parse.error custom

%union {
  std::string* text;
  std::list<std::string>* names;
  int value;
  std::list<int>* values;
  std::list<std::list<int>>* rows;
}

%token TOKEN_NL 258 TOKEN_model 259 TOKEN_inputs 260 TOKEN_outputs 261
%token TOKEN_latch 262 TOKEN_names 263 TOKEN_end 264 TOKEN_ZERO 265
%token TOKEN_ONE 266 TOKEN_indif 267 TOKEN_ident 268

%type <text> nom_declaration nom_circuit ident next_var actual_var initial_value
%type <names> ident_list declaration_bool
%type <value> value
%type <values> value_list prod
%type <rows> prod_list

%destructor { delete $$; } <text> <names> <values> <rows>

%%

boolean_automaton
  : { if (pblif_parser->preparse_ok == 0) std::exit(1); }
    nom_declaration input_declarations output_declarations equations_list TOKEN_end
    {
      pblif_parser->trace(1, 1, "definition finale");
      delete $2;
      pblif_parser->circuit_complete();
    }
  ;

nom_declaration
  : TOKEN_model nom_circuit
    { pblif_parser->trace(2, 1, "definition nom declaration"); $$ = $2; }
  ;

input_declarations
  : %empty
    { pblif_parser->trace(3, 1, "definition liste inputs vide"); }
  | TOKEN_inputs ident_list
    { pblif_parser->trace(3, 2, "definition liste inputs"); delete $2; }
  ;

output_declarations
  : %empty
    { pblif_parser->trace(4, 1, "definition liste output vide"); }
  | TOKEN_outputs ident_list
    { pblif_parser->trace(4, 2, "definition liste output"); delete $2; }
  ;

ident_list
  : ident
    {
      pblif_parser->trace(5, 1, "creation liste ident");
      $$ = new std::list<std::string>(1, *$1);
      delete $1;
    }
  | ident_list ident
    {
      pblif_parser->trace(5, 2, "ajout ident liste");
      $$ = $1;
      $$->push_back(*$2);
      delete $2;
    }
  ;

ident
  : TOKEN_ident
    {
      const char* text = pblif_parser->lexer->YYText();
      pblif_parser->trace(6, 1, text);
      $$ = new std::string(text);
    }
  ;

equations_list
  : %empty
    { pblif_parser->trace(7, 1, "equation booleenne gen seule"); }
  | equations_list equation
    { pblif_parser->trace(7, 2, "ajout equation gen liste"); }
  ;

equation
  : equation_latch
    { pblif_parser->trace(8, 1, "equation de latch"); }
  | equation_bool
    { pblif_parser->trace(8, 2, "equation boolenne"); }
  ;

equation_latch
  : TOKEN_latch next_var actual_var initial_value
    {
      pblif_parser->trace(9, 1, "def equation latch");
      std::string state = *$3, value = *$4;
      delete $2;
      delete $3;
      delete $4;
      pblif_parser->latch_declared(state, value);
    }
  ;

equation_bool
  : declaration_bool TOKEN_NL prod_list TOKEN_NL
    {
      pblif_parser->trace(10, 1, "def equation bool");
      class_equation_blif block;
      block.add_vars(*$1);
      block.add_pla(*$3);
      delete $1;
      delete $3;
      pblif_parser->names_declared(block);
    }
  | declaration_bool TOKEN_NL
    {
      pblif_parser->trace(10, 2, "def equation bool restreinte");
      class_equation_blif block;
      block.add_vars(*$1);
      delete $1;
      pblif_parser->names_declared(block);
    }
  ;

declaration_bool
  : TOKEN_names ident_list
    { pblif_parser->trace(11, 1, "def declaration bool"); $$ = $2; }
  ;

next_var
  : ident
    { pblif_parser->trace(12, 1, "def var suivante"); $$ = $1; }
  ;

actual_var
  : ident
    { pblif_parser->trace(13, 1, "def var actuelle"); $$ = $1; }
  ;

initial_value
  : TOKEN_ZERO
    { pblif_parser->trace(14, 1, "valeur initiale 0"); $$ = new std::string("0"); }
  | TOKEN_ONE
    { pblif_parser->trace(14, 2, "valeur initiale 1"); $$ = new std::string("1"); }
  ;

prod_list
  : prod
    {
      pblif_parser->trace(15, 1, "premier produit");
      $$ = new std::list<std::list<int>>(1, *$1);
      delete $1;
    }
  | prod_list TOKEN_NL prod
    {
      pblif_parser->trace(15, 2, "OR produit");
      $$ = $1;
      $$->push_back(*$3);
      delete $3;
    }
  ;

prod
  : value_list
    { pblif_parser->trace(16, 1, "produit"); $$ = $1; }
  ;

value_list
  : value
    {
      pblif_parser->trace(17, 1, " liste de var a 1 element");
      $$ = new std::list<int>(1, $1);
    }
  | value_list value
    {
      pblif_parser->trace(17, 2, " add var liste");
      $$ = $1;
      $$->push_back($2);
    }
  ;

value
  : TOKEN_ZERO
    { pblif_parser->trace(18, 1, "operateur ``0 logique''"); $$ = 0; }
  | TOKEN_ONE
    { pblif_parser->trace(18, 2, "operateur ``1 logique''"); $$ = 1; }
  | TOKEN_indif
    { pblif_parser->trace(18, 3, "indiferent detecte :"); $$ = 2; }
  ;

nom_circuit
  : ident
    { pblif_parser->trace(19, 1, "nom circuit"); $$ = $1; }
  ;

%%

// The messages name the end of input "$end" and a token the grammar does not
// know "$undefined", as they always have.
static const char* blif_symbol_text(yysymbol_kind_t symbol)
{
  switch (symbol) {
  case YYSYMBOL_YYEOF:
    return "$end";
  case YYSYMBOL_YYUNDEF:
    return "$undefined";
  default:
    return yysymbol_name(symbol);
  }
}

// "syntax error, unexpected X", then ", expecting A or B ..." when the state
// accepts at most four tokens, in token-code order.
static int yyreport_syntax_error(const yypcontext_t* context)
{
  enum { most_expected = 4 };
  std::string message = "syntax error";
  yysymbol_kind_t unexpected = yypcontext_token(context);
  if (unexpected != YYSYMBOL_YYEMPTY) {
    message += ", unexpected ";
    message += blif_symbol_text(unexpected);
    yysymbol_kind_t expected[most_expected];
    int count = yypcontext_expected_tokens(context, expected, most_expected);
    for (int i = 0; i < count; ++i) {
      message += i == 0 ? ", expecting " : " or ";
      message += blif_symbol_text(expected[i]);
    }
  }
  bliferror(message.c_str());
  return 0;
}

int bliflex(BLIFSTYPE*)
{
  return pblif_parser->lexer->yylex();
}
