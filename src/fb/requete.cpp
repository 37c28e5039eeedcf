/*
 * Runs the statement for its effect only, closing any open result first and keeping the count of
 * rows it touched.
 */
#include "fb/requete.h"

#include "fb/instruction_p.h"

void TRequete::ExecSQL() {
  if (Active()) Close();
  Prepare();
  FLignesTouchees = Selection()->Executer(Transaction(), EntreesSelection(), nullptr, "ExecSQL");
}
