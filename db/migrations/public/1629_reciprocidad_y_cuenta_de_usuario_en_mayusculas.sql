-- A loan product's reciprocity product (the key of a savings product) and a user's ledger account
-- (a number of the chart), kept as every other key and account number: without the blanks around
-- them and in capitals, as interno.fclave makes them and as their writers now keep them. A
-- reciprocity kept as 'aa' found none of the client's savings in 'AA', and the application asked
-- for the whole reciprocity again. Neither column is unique, so no two rows become one here.
-- The capitals are those of interno.fmayusculas, written out: an installation made before that
-- helper loads its functions only after its migrations.
UPDATE public.productoa
   SET cuentareciprocidad = translate(btrim(cuentareciprocidad),
                                      'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                                      'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ')
 WHERE cuentareciprocidad <> translate(btrim(cuentareciprocidad),
                                       'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                                       'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ');
UPDATE public.usuario
   SET cuenta = translate(btrim(cuenta),
                          'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                          'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ')
 WHERE cuenta <> translate(btrim(cuenta),
                           'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ',
                           'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ');
