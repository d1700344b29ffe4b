-- The ledger accounts of the loan and savings products, kept as the chart keeps account numbers
-- (interno.fclave: without the blanks around them and in capitals). An installation made before
-- this has its functions already, interno.fclave among them; a new one has no products yet.
DO $$
DECLARE
  v_tabla text;
  v_columnas text;
BEGIN
  IF to_regprocedure('interno.fclave(text)') IS NULL THEN
    RETURN;
  END IF;
  FOR v_tabla IN SELECT unnest(ARRAY['productoa', 'productop']) LOOP
    SELECT string_agg(format('%1$I = interno.fclave(%1$I)', a.attname), ', ' ORDER BY a.attnum) INTO v_columnas
      FROM pg_attribute a
     WHERE a.attrelid = format('public.%I', v_tabla)::regclass AND a.attnum > 0 AND NOT a.attisdropped
       AND a.attname LIKE 'cta%';
    EXECUTE format('UPDATE public.%I SET %s', v_tabla, v_columnas);
  END LOOP;
END $$;
