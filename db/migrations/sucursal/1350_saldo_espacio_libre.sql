-- The balances a closed period keeps are changed in place when a fiscal year is closed after it
-- (the closing voucher is added to every later closed period's balances). Room left on each page
-- keeps those changes on their own page, without new index entries: a full page moved every
-- changed balance elsewhere and wrote it into both indexes again.
ALTER TABLE saldo SET (fillfactor = 50);
ALTER TABLE saldoresumen SET (fillfactor = 50);
