#pragma once
// Private to the database access layer: what keeps a stalled server (a process stopped, a
// machine that no longer answers while its connections stay open) from freezing the
// application. Every attachment to a server is listed here. A thread of its own watches
// the user-interface thread's pulse; when the pulse has stopped for DelaiSansPoulsMs it
// asks each server listed whether it answers, by attaching anew; a server that does not
// answer within DelaiSondeMs has its attachments cut on the client side, so that the call
// blocked on it returns with a lost connection. What a server that merely works long (a
// big read, a lock wait) does is left alone: it answers the probe.
//
// The client library of this version has no statement timeout; this is what bounds a call
// blocked on a stalled server. The calls the interface thread hands over (attenteserveur.h)
// keep its pulse going: a stalled server shows there as a wait the user sees, and is cut only
// when no such wait is under way.

#include <QByteArray>
#include <QString>

namespace Firebird { class IAttachment; }

namespace fbi {

// How long the user-interface thread may stay blocked before the servers are probed, and
// how long a probe waits for its answer.
constexpr int DelaiSansPoulsMs = 8000;
constexpr int DelaiSondeMs = 4000;

// A database name that goes through a server ("host:path", "host/port:path", "inet://...").
bool BaseDistante(const QString& chBase);

// Lists an attachment to a server (nothing for an embedded one); dpb is what attaching
// again takes, for the probe. Remove it before it is detached.
void InscrireAttachement(Firebird::IAttachment* att, const QString& chBase, const QByteArray& dpb);
void RetirerAttachement(Firebird::IAttachment* att);

// A server was found stalled and its connections were cut, and nothing has attached to it
// since: the errors that follow are told in those words.
bool ServeurSansReponse();
// Probes and cuts now, whatever the pulse says (a check of the event listener that gets no
// answer). Blocks the caller up to DelaiSondeMs.
void VerifierServeursMaintenant();
// Cuts every server listed, without a probe: the user gave up a call that waits on one.
void CouperServeurs();

}  // namespace fbi
